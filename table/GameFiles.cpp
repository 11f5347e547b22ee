/*
 * Builds the path of a file in the game's configuration folder and turns a failed file operation
 * into Japanese text for the player. FileTrouble picks a sentence by the problem's What and fills
 * it in with the small helpers: Kind and NotAFile for what lies under a name, Cause for an errno
 * value, Native for a path. CannotRecord wraps that sentence in the message about the record.
 * Nothing here touches the disk or keeps state.
 */
#include "table/GameFiles.h"

#include <QDir>

#include <cerrno>

namespace {

// What lies under a name where a file or a folder was expected.
QString Kind(TFileKind kind)
{
    switch (kind) {
    case TFileKind::File:
        return QStringLiteral("ファイル");
    case TFileKind::Folder:
        return QStringLiteral("フォルダ");
    case TFileKind::Pipe:
        return QStringLiteral("名前付きパイプ");
    case TFileKind::Socket:
        return QStringLiteral("ソケット");
    case TFileKind::Device:
        return QStringLiteral("デバイス");
    case TFileKind::Link:
        return QStringLiteral("リンク");
    case TFileKind::Other:
        // Other, like a value outside the enum, falls through to the general wording below. With
        // no default label, compilers can warn when a new kind is not handled.
        break;
    }
    return QStringLiteral("特殊なファイル");
}

// A complete predicate: it stands alone as a message and also follows "ロックファイル %1 が".
QString NotAFile(TFileKind kind)
{
    return QStringLiteral("ファイルではなく%1です").arg(Kind(kind));
}

// Why a call on the file system failed.
QString Cause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("権限がありません");
    case EROFS:
        return QStringLiteral("読み出し専用のファイルシステムにあります");
    // These codes also cover a used-up quota and a file over the size limit, so the sentence says
    // only that the disk may be full.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("ディスクの空きがないかもしれません");
    case ENOENT:
        return QStringLiteral("その場所のフォルダがありません");
    case ENOTDIR:
        return QStringLiteral("途中にフォルダでないものがあります");
    case ELOOP:
        return QStringLiteral("リンクが循環しているか、深すぎます");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました");
    default:
        return QStringLiteral("システムのエラー %1").arg(error);
    }
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString GameFile(const QString& name)
{
    const QString config = ConfigFolder();
    // Without the check, an unknown folder would give "/lantern/" plus the name, a path at the
    // root of the file system.
    return config.isEmpty() ? QString() : config + QStringLiteral("/lantern/") + name;
}

QString FileTrouble(const TFileProblem& problem)
{
    switch (problem.What) {
    case TFileProblem::None:
        break;
    case TFileProblem::NoPath:
        return QStringLiteral("ホームフォルダがわかりません。"
                              "HOME が設定されておらず、ユーザーの情報にもありません");
    case TFileProblem::FolderInTheWay:
        // Both values go into one arg call: chained calls would also replace a "%1" or "%2" that
        // is part of the folder's name.
        return QStringLiteral("フォルダ %1 を作れません。同じ名前の%2があります")
            .arg(Native(problem.Name), Kind(problem.Kind));
    case TFileProblem::NoFolder:
        // Error 0 means no errno came with the failure; Cause would turn it into "システムのエラー 0".
        if (problem.Error != 0)
            return QStringLiteral("フォルダを作れません（%1）").arg(Cause(problem.Error));
        return QStringLiteral("フォルダを作れません");
    case TFileProblem::LockTooLarge:
        return QStringLiteral("ロックファイル %1 が大きすぎます").arg(Native(problem.Name));
    case TFileProblem::LockNotAFile:
        return QStringLiteral("ロックファイル %1 が%2").arg(Native(problem.Name), NotAFile(problem.Kind));
    case TFileProblem::LockHeld:
        return QStringLiteral("ほかのプログラムが使用中です");
    case TFileProblem::LockDenied:
        return QStringLiteral("フォルダ %1 にロックファイルを作る権限がありません").arg(Native(problem.Name));
    case TFileProblem::NoLock:
        return QStringLiteral("ロックファイルを作れません");
    case TFileProblem::Failed:
        return Cause(problem.Error);
    case TFileProblem::LinkDenied:
        return QStringLiteral("リンクの先を読む権限がありません");
    case TFileProblem::NotAFile:
        return NotAFile(problem.Kind);
    case TFileProblem::TooLarge:
        // A negative Size stands for an unknown size and is left out of the text.
        if (problem.Size >= 0)
            return QStringLiteral("大きすぎます（%1 バイト）").arg(problem.Size);
        return QStringLiteral("大きすぎます");
    case TFileProblem::ReadDenied:
        return QStringLiteral("読む権限がありません");
    case TFileProblem::ReadOnlyFile:
        return QStringLiteral("ファイルが読み出し専用です");
    case TFileProblem::WriteDenied:
        return QStringLiteral("ファイルに書き込む権限がありません");
    case TFileProblem::FolderWriteDenied:
        return QStringLiteral("フォルダ %1 に書き込む権限がありません").arg(Native(problem.Name));
    case TFileProblem::WriteFailed:
        // These three get a sentence of their own; the others show their cause in brackets, as EIO
        // gives "書き込めません（ディスクの読み書きに失敗しました）".
        if (problem.Error == ENOSPC || problem.Error == EDQUOT || problem.Error == EFBIG)
            return QStringLiteral("書き込めません。ディスクの空きがないかもしれません");
        return QStringLiteral("書き込めません（%1）").arg(Cause(problem.Error));
    case TFileProblem::CannotSetAside:
        return QStringLiteral("別の名前に移せません（%1）").arg(Cause(problem.Error));
    }
    // Reached for None: no problem gives an empty string.
    return {};
}

QString CannotRecord(const TLockedFile& file, const TLockedFile::TResult& result)
{
    QString why = FileTrouble(result.Problem);
    // Why the file was to be put aside, where the reading says, comes first.
    if (result.Problem.What == TFileProblem::CannotSetAside && result.Damage)
        why = FileTrouble(result.Damage) + QStringLiteral("。") + why;
    // The path is empty where GameFile found no configuration folder, so the line naming the file
    // is dropped.
    if (file.Path().isEmpty())
        return QStringLiteral("成績を記録できません。\r（%1）").arg(why);
    return QStringLiteral("成績を記録できません。\r%1\r（%2）").arg(Native(file.Path()), why);
}

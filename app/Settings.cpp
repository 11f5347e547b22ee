#include "app/Settings.h"
#include "table/GameFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>

#include <map>
#include <optional>

namespace {

using TValues = std::map<QString, QString>;

// The settings a text holds, or none where it is not made of lines
// "name=value" in UTF-8 with names of small letters.
std::optional<TValues> Parse(std::string_view text)
{
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString all = decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (decode.hasError())
        return std::nullopt;
    static const QRegularExpression line(QStringLiteral("^([a-z]+)=([^=\\r]*)$"));
    TValues values;
    for (const QString& l : all.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            return std::nullopt;
        values[m.captured(1)] = m.captured(2);
    }
    return values;
}

std::string Text(const TValues& values)
{
    QString all;
    for (const auto& [name, value] : values)
        all += name + QLatin1Char('=') + value + QLatin1Char('\n');
    return all.toStdString();
}

}  // namespace

QString Settings::Path()
{
    return GameFile(QStringLiteral("settings"));
}

QString Settings::Read(const QString& name)
{
    // No file, or a link to one not made yet: nothing set, nothing to read.
    if (!QFileInfo::exists(Path()))
        return {};
    // Read under the lock; a damaged file is put aside and nothing is written.
    const TLockedFile::TResult read =
        TLockedFile(Path()).Change([](const std::optional<std::string_view>& text) -> std::optional<std::string> {
            if (!text || !Parse(*text))
                return std::nullopt;
            return std::string(*text);
        });
    const std::optional<TValues> values = Parse(read.Text);
    if (!values || !values->contains(name))
        return {};
    return values->at(name);
}

bool Settings::Write(const QString& name, const QString& value)
{
    const TLockedFile::TResult written =
        TLockedFile(Path()).Change([&](const std::optional<std::string_view>& text) -> std::optional<std::string> {
            std::optional<TValues> values = text ? Parse(*text) : TValues();
            if (!values)
                return std::nullopt;
            (*values)[name] = value;
            return Text(*values);
        });
    return !written.Problem;
}

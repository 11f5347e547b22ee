// The game's files in the user's configuration folder (the record of games
// and the settings), and what the player is told when the record's cannot be
// kept. The locked file that keeps them is platform/LockedFile.h.
#pragma once

#include "platform/LockedFile.h"

#include <QString>

// A file of the game's own folder in the user's configuration folder, e.g.
// ~/.config/lantern/record; empty where that folder is unknown.
QString GameFile(const QString& name);

// Why a file could not be read or written, in the player's words.
QString FileTrouble(const TFileProblem& problem);

// The box that tells the player the record could not be kept, and why: the
// result of a change of the record's file that went wrong.
QString CannotRecord(const TLockedFile& file, const TLockedFile::TResult& result);

// The player's few settings, one "name=value" line each, in a small file
// beside the record of games, changed the same safe way (platform's locked
// file): under a lock, written whole to a new file that then takes the old
// one's name. The window keeps its zoom here ("zoom": a percentage or
// "fit"), and a fitted window its size and whether it was maximized
// ("width", "height", "maximized").
#pragma once

#include <QString>

namespace Settings {

// ~/.config/lantern/settings, or the same name under XDG_CONFIG_HOME.
QString Path();

// The value kept under the name, or an empty string where there is none. A
// file that is not made of such lines is put aside under a name of its own,
// as a damaged record is, and every setting is then as if never made.
QString Read(const QString& name);

// Keeps the value under the name; false where the file could not be written.
bool Write(const QString& name, const QString& value);

}  // namespace Settings

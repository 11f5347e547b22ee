// The player's record of games, kept in the configuration folder for every
// copy of the game to count in, and what went wrong with its file, told the
// player once a run.
#pragma once

#include "model/Record.h"

#include <QString>

class TGameRecord {
public:
    // Counts a game's start or end in the record as the file holds it now.
    void Count(Model::TOutcome outcome);
    // The record in a box, with the choice to start it again from nothing.
    void Show();
    // Tells the player what went wrong with the record, the first time
    // only; the game goes on without it.
    void TellTrouble();
    // What went wrong with the record, not yet told the player.
    const QString& Trouble() const { return trouble; }

private:
    QString trouble;
    bool told = false;  // once a run is enough
};

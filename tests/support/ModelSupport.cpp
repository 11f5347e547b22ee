/*
 * Turns cards, positions, runs and moves between the text the suites write and the model's own
 * types. Reading a position goes through ForEachWrittenCard, which hands each card to a callback,
 * so that whoever lays the cards out shares one notation; PositionText writes it again and leaves
 * empty piles out. Only card names are checked, and a wrong one ends the whole test program.
 */
#include "support/ModelSupport.h"

#include <QtGlobal>

int ModelCard(const QString& name)
{
    Model::TIdentity id;
    if (!Model::ParseCardName(name.toStdString(), id))
        qFatal("no card %s", qPrintable(name));
    return id.Suit * RankCount + id.Rank - 1;
}

QString ModelCardName(const Model::TPosition& position, int card)
{
    return QString::fromStdString(Model::CardName(position.Identity(card)));
}

void ForEachWrittenCard(const QString& text, const std::function<void(int, const QString&, bool)>& place)
{
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        int colon = part.indexOf(QLatin1Char(':'));
        int pile = part.left(colon).trimmed().toInt();
        for (QString name : part.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool down = name.startsWith(QLatin1Char('#'));
            if (down)
                name.remove(0, 1);
            place(pile, name, down);
        }
    }
}

Model::TPosition ModelPosition(const QString& text)
{
    Model::TPosition position;
    // ModelCard numbers the cards as a new deck has them, so the position needs that same deck for
    // Identity to give back the names written.
    position.Cards = Model::NewDeck();
    ForEachWrittenCard(text, [&](int pile, const QString& name, bool down) {
        int card = ModelCard(name);
        position.Piles[pile].Push(card);
        position.FaceUp[card] = !down;
    });
    return position;
}

QString PositionText(const Model::TPosition& position)
{
    QStringList piles;
    for (int p = 0; p < PileCount; ++p) {
        const Model::TStack& pile = position.Piles[p];
        QStringList cards;
        for (int s = 1; s <= pile.Count; ++s)
            cards << (position.FaceUp[pile.Items[s]] ? QString() : QStringLiteral("#")) +
                         ModelCardName(position, pile.Items[s]);
        if (!cards.isEmpty())
            piles << QStringLiteral("%1: %2").arg(p).arg(cards.join(QLatin1Char(' ')));
    }
    return piles.join(QStringLiteral("; "));
}

Model::TStack ModelRun(const QString& names)
{
    Model::TStack run;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run.Push(ModelCard(name));
    return run;
}

QString MoveText(Model::TMove move)
{
    return QStringLiteral("%1,%2,%3").arg(move.From).arg(move.Slot).arg(move.To);
}

Model::TMove MoveOf(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(','));
    // The list is indexed without a check, so the text needs all three numbers: "4,24,7" gives
    // From 4, Slot 24, To 7.
    return {std::uint8_t(parts[0].toInt()), std::uint8_t(parts[1].toInt()), std::uint8_t(parts[2].toInt())};
}

QStringList MovesText(const std::vector<Model::TMove>& moves)
{
    QStringList texts;
    for (Model::TMove m : moves)
        texts << MoveText(m);
    return texts;
}

#pragma once
// The order names are shown and played in, as a file manager sorts them: ignoring case,
// numbers by their value ("Track 2" before "Track 10"), accented letters beside their plain
// ones. The folder tree and the play list beside it share it, so the list plays in the order
// a user who knows the tree expects.

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform {

// Sorts file-system names by their shown (decoded) text; the bytes break ties, so the order
// is total and stable.
void sortNaturally(std::vector<QByteArray> &names);

// `items` in the order of their shown texts `shown` (one per item), ties broken by the items'
// bytes.
std::vector<QByteArray> inNaturalOrder(std::vector<QByteArray> items, const std::vector<QString> &shown);

} // namespace platform

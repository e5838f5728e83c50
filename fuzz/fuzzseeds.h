#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Seed inputs made by the console's own encoder and from the worked
// examples of the protocol: named byte strings.
using FuzzSeeds = QList<QPair<QString, QByteArray>>;

// Inputs of fuzzParseFrame: a piece-size byte, then received bytes.
FuzzSeeds frameSeeds();
// Inputs of fuzzRecords: record streams, state images, FIR headers.
FuzzSeeds recordSeeds();
// Inputs of fuzzFiles: files the console writes and opens.
FuzzSeeds fileSeeds();

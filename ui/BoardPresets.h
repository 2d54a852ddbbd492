#pragma once

// The segment assignments of common boards that come with the program: .sea
// files in the installed boards folder, or in the source tree's examples/boards
// for a program run from its build folder.

#include <QList>
#include <QString>

struct BoardPreset {
    QString name; // the board's name the file gives, else its file name
    QString path;
};

// The presets of the first boards folder that exists, sorted by name; empty
// when there is none.
QList<BoardPreset> BoardPresets();

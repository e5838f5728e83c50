#pragma once

#include <QString>

class QObject;
class QTranslator;

// Start-up steps of main that touch no window, kept apart so tests run them.
namespace Startup {

// A file that may grow no further (the process's file size limit) fails its
// write, which the writer reports, rather than ending the program with the
// file half written. Before any thread starts.
void keepRunningAtFileSizeLimit();

// The style sheets and captions name Windows fonts; map them to the CJK font
// installed here so Chinese captions render, and make it the application
// font. Needs the application object.
void installFonts();

// The translation catalogue of a language number (0 Chinese, 1 English);
// empty for any other number.
QString catalogue(int language);

// Reads the logo location, the language and the device address from the
// settings file (writing the defaults of a missing logo and language) and
// returns a translator, child of translatorParent, loaded with the start
// catalogue. AllData::language takes the stored number only when that
// catalogue loaded. The translator is not installed.
QTranslator *readSettings(QObject *translatorParent);

}

#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class MainWindow;
class QWidget;

// Screenshots of every page, dialog and painted widget, driven by a table:
// one row a shot. A shot is taken of a main window built without a device,
// told that a device of the chosen variant answered, in the chosen language,
// with sample records loaded; the row puts its page on show (or builds its
// widget) and names the widget to grab.
namespace PageShots {

struct Shot
{
    QString name;
    // Fills what the page needs beyond the sample records, shows it and
    // returns the widget to grab: the window, one of its dialogs, or a
    // widget of the row's own, which it hands over in `owned`.
    std::function<QWidget *(MainWindow &window, std::unique_ptr<QWidget> &owned)> show;
};

// The shots of the console.
QVector<Shot> &table();

// Gains, mutes, phases, delays, routes, levels and link groups that make the pages look
// used; called before a row's own setup.
void fillSampleRecords();

// The logical size of the window in every shot.
constexpr int WindowWidth = 1415;
constexpr int WindowHeight = 877;

// Takes one shot and saves it as PNG; false with a reason in `error`.
// Needs the application object; the scale is the application's own
// (QT_SCALE_FACTOR).
bool take(const Shot &shot, char variant, int language, const QString &path, QString *error);

} // namespace PageShots

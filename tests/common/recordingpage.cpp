/*
 * Wraps a page: each operation noted here appends a line to the caller's log and then goes to the
 * real page, so a call is logged ahead of anything it causes. Page and log are borrowed and must
 * outlive the wrapper.
 */
#include "recordingpage.h"

#include <QWidget>

RecordingPage::RecordingPage(ConsolePage *page, QStringList *log)
    : page(page), log(log)
{
}

void RecordingPage::note(const char *operation, const QString &tag)
{
    // The dialogs carry no object name; their class names them.
    const QWidget *w = page->pageWidget();
    QString line = w->objectName();
    if (line.isEmpty())
        line = QLatin1String(w->metaObject()->className());
    // A widget named "gain" told of "UI_GAIN" gives "gain.onMessageHandle UI_GAIN"; without a tag
    // the line ends at the operation.
    line += QLatin1Char('.') + QLatin1String(operation);
    if (!tag.isEmpty())
        line += QLatin1Char(' ') + tag;
    log->append(line);
}

void RecordingPage::onMessageHandle(QString send, MessageCtl msg)
{
    note("onMessageHandle", send);
    page->onMessageHandle(send, msg);
}

void RecordingPage::refreshView()
{
    note("refreshView");
    page->refreshView();
}

void RecordingPage::showChannel(TypeNumCH ch)
{
    // Shares refreshView()'s name in the log, so the two calls read alike there.
    note("refreshView");
    page->showChannel(ch);
}

void RecordingPage::refreshLinkButtons()
{
    note("refreshLinkButtons");
    page->refreshLinkButtons();
}

void RecordingPage::showLevels()
{
    note("showLevels");
    page->showLevels();
}

void RecordingPage::clearLevels()
{
    note("clearLevels");
    page->clearLevels();
}

void RecordingPage::setDeviceVariant(char variant)
{
    note("setDeviceVariant");
    page->setDeviceVariant(variant);
}

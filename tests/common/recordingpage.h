#pragma once

#include "consolepage.h"

#include <QStringList>

// Stands in a page's place in a window's page table and notes every call
// the window makes, as "objectName.operation" (with the tag for notices),
// then passes the call on to the page. It lends the page's own widget, so the
// window sees the page shown or hidden as before.
class RecordingPage : public ConsolePage
{
public:
    RecordingPage(ConsolePage *page, QStringList *log);

    QWidget *pageWidget() override { return page->pageWidget(); }
    void onMessageHandle(QString send, MessageCtl msg) override;
    void refreshView() override;
    void showChannel(TypeNumCH ch) override;
    TypeNumCH shownChannel() const override { return page->shownChannel(); }
    void refreshLinkButtons() override;
    void showLevels() override;
    void clearLevels() override;
    void setDeviceVariant(char variant) override;

private:
    void note(const char *operation, const QString &tag = QString());

    ConsolePage *page;
    QStringList *log;
};

#pragma once

#include "consolepage.h"
#include "regularfile.h"

#include <QWidget>

class DFirDrawView;

namespace Ui {
class FirGraphView;
}

// FIR response of the selected output: bypassed, designed from the record's
// parameters, or the external coefficients of the record or of the FIR
// page's last accepted import. Sends nothing.
class FirGraphView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit FirGraphView(QWidget *parent = nullptr);
    ~FirGraphView() override;

    QWidget *pageWidget() override { return this; }

    // Keeps the channel; an output is reloaded from its record (once shown,
    // when the page is hidden). Any other channel leaves the graph as it is.
    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }

    DFirDrawView *drawView() const;

public slots:
    // The FIR page's notices: only those about the output shown count.
    void onMessageHandle(QString send, MessageCtl msg) override;
    // The shown output's coefficients, all order + 1 of them, one per line:
    // the graph's, or for a bypass a 1 at the centre tap. Added to `files`
    // when given, for the caller to write with its other files; otherwise
    // written at once. False when no output is shown or the file could not
    // be written.
    bool onFirSave(QString path, QVector<FileContent> *files = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(int channel);
    // A reload put off while the page was hidden, done now.
    void reloadIfStale();

    Ui::FirGraphView *ui;
    TypeNumCH currentCh{0, 0};
    bool stale = false;
};

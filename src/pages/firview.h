#pragma once

#include "channeldata.h"
#include "consolepage.h"
#include "regularfile.h"

#include <QWidget>

class QButtonGroup;

namespace Ui {
class FirView;
}

// FIR filter of one output: type, taps, window, edges, attenuation and the
// response graph's floor, the ".fir" parameter files and the coefficient
// text files. Every edit goes into the output's FIR block first; design
// edits then go out as "UI_SENDFIR" (the graph only), Write, a ".fir" import
// and the external type as "UI_FIR" (the graph and the device).
class FirView : public QWidget, public ConsolePage
{
    Q_OBJECT
    Q_INTERFACES(ConsolePage)

public:
    explicit FirView(QWidget *parent = nullptr);
    ~FirView() override;

    QWidget *pageWidget() override { return this; }
    // Outputs only. Until a device has identified itself nothing is loaded
    // and no control stores or sends.
    void refreshView(TypeNumCH ch);
    void refreshView() override { refreshView(currentCh); }
    void showChannel(TypeNumCH ch) override { refreshView(ch); }
    TypeNumCH shownChannel() const override { return currentCh; }
    void setDeviceVariant(char variant) override;

    // Which design controls a FirType shows and enables; 5 and above change
    // nothing.
    void applyTypeLayout(quint8 type);
    void checkTypeButton(quint8 type);
    // Both frequency rows from the record; a slider that moves reports as if
    // the user had moved it.
    void reloadFrequencies();

public slots:
    // Lets the controls report again for the output shown.
    void onMessageHandle(QString send, MessageCtl msg) override;

signals:
    void sigDataChange(QString tag, MessageCtl msg);
    // A coefficient text file for path: the receiver adds it to `files`,
    // which the export writes together. Direct connection only.
    void sigFirSave(QString path, QVector<FileContent> *files);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onfilTypeBtnClicked(int num);
    void on_horizontalSlider_start_valueChanged(int value);
    void on_horizontalSlider_cutoff_valueChanged(int value);
    void on_lineEdit_FLR_Freq_L_editingFinished();
    void on_lineEdit_FLR_Freq_R_editingFinished();
    void on_comboBox_Att_currentIndexChanged(int index);
    void on_comboBox_Window_Type_currentIndexChanged(int index);
    void on_comboBox_Taps_currentIndexChanged(int index);
    void on_lineEdit_Atten_editingFinished();
    void on_toolButton_Import_clicked();
    void on_toolButton_Export_clicked();
    void on_toolButton_write_clicked();

private:
    // Sets up the form the first time the page is shown or reloaded for a
    // device: the window builds the page hidden behind the parametric one.
    void ensureBuilt();
    void retranslate();
    // The shown output's channel number, or -1 when it is no output.
    int channel() const;
    FirParam shownParam() const;
    void sendNotice(const QString &tag, int kind, int value);
    // Writes the shown output's FIR block, then sends a "UI_SENDFIR" notice.
    template <typename Write>
    void writeFir(int kind, int value, Write &&write);
    // freq1 while the type is 0 to 2, freq2 otherwise; returns the notice value.
    int writeCutoff(int hz);
    void showExternalPage(bool external);
    void importFirFile(int c);
    void importCoefficientFile(int c);

    Ui::FirView *ui = nullptr;
    TypeNumCH currentCh;
    // Cleared while refreshView loads the controls: the sliders and the taps
    // and window combos then stay silent.
    bool editEnabled = true;
    bool identified = false;
    bool languageChanged = false;
    QButtonGroup *typeGroup = nullptr;
};

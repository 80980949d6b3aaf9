#pragma once

#include "ui/pages/GainControls.h"
#include "ui/pages/Page.h"

class Interaction;
class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class TrackGridModel;
class TrackGridQuestions;
class TrackGridView;

// The CD page and the audio-file page: a track grid, the
// sticker and layer buttons, the convert button, loudness and total-play options.
class TrackPage : public Page
{
    Q_OBJECT
public:
    enum Source
    {
        Cd,
        Files
    };

    TrackPage(Source source, QWidget *parent);

    Source source() const { return m_source; }
    // Where the shared sticker and layer selectors go on this page.
    int stickerX() const { return m_source == Cd ? 190 : 440; }
    int layerX() const { return m_source == Cd ? 566 : 690; }

    QWidget *gridArea() const { return m_gridArea; }
    // The grid's view and model; the page asks the grid's questions through
    // `interaction`, and the audio-file page chooses its files.
    void setGrid(TrackGridView *view, TrackGridModel &model, Interaction &interaction);
    const GainControls &gain() const { return m_gain; }
    // The loudness value as the number box shows it, e.g. "10.0".
    QString gainText() const;
    bool totalPlayChecked() const;
    QString totalPlayText() const;
    bool totalPlayRangeShown() const;

    // Entry reset: the total-play option off and empty, buttons in their normal look.
    void enter() override;
    void resetButtons();

Q_SIGNALS:
    void backClicked();
    void convertClicked();
    void stickerMenuClicked();
    void layerMenuClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void memoOptionToggled();
    void checkMemoNumber();

    Source m_source;
    QWidget *m_gridArea;
    TrackGridView *m_grid = nullptr;
    TrackGridQuestions *m_questions = nullptr;
    QList<PictureButton *> m_buttons;
    GainControls m_gain;
    QCheckBox *m_memoCheck;
    QLineEdit *m_memoEdit;
    QLabel *m_memoLabel;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};

#pragma once

#include <QObject>
#include <QPointer>

class LayerMenuLayout;
class QLabel;
class StickerChoice;
class StkMenuLayout;
class SvgPicture;
class TrackPage;

// The sticker and layer selectors shared by the CD and audio-file pages: two white
// fields with their menus, moved onto whichever track page is shown. The choice
// itself lives in StickerChoice; this shows it and opens the menus.
class StickerSelectors : public QObject
{
    Q_OBJECT
public:
    StickerSelectors(StickerChoice &choice, TrackPage *firstPage, QObject *parent);

    // Onto `page`, at its places, the choice reset and the menus shut.
    void moveInto(TrackPage *page);
    void openStickerMenu();
    void openLayerMenu();
    // The pointer leaving the page shuts a layer menu still being chosen from.
    void closeLayerMenuIfSelecting();
    void retranslate();

private:
    // Opened by a key on a button of the page: the keyboard goes on into the
    // menu, and back to that button when Escape closes it.
    void giveKeysToMenu(const QWidget *menu, QWidget *firstEntry);
    void returnKeys();

    StickerChoice &m_choice;
    SvgPicture *m_stkImg;
    QLabel *m_stkLabel;
    StkMenuLayout *m_stkMenu;
    SvgPicture *m_layerImg;
    QLabel *m_layerLabel;
    LayerMenuLayout *m_layerMenu;
    QPointer<QWidget> m_keysFrom;
};

#pragma once

#include <QObject>

class Interaction;
class TrackGridModel;

// The dialogs of a track grid, on behalf of its page: the file chooser of the
// audio-file page, and for a typed sticker number the verdict's message, the
// records-full message and the sequential-numbering question. The grid model
// itself asks nothing.
class TrackGridQuestions : public QObject
{
    Q_OBJECT
public:
    TrackGridQuestions(TrackGridModel &grid, Interaction &interaction, QObject *parent = nullptr);

    // Asks for audio files and adds them to the grid. False when none was chosen.
    bool chooseFiles();
    // Adds files dropped onto the grid as if chosen.
    void addFiles(const QStringList &paths);

private:
    void numberTyped(int row);
    void showMessage(const QString &text);

    TrackGridModel &m_grid;
    Interaction &m_interaction;
    bool m_inEntry = false;
};

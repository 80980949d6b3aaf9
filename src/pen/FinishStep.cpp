/*
 * Ends a job by showing the finished notice, playing a sound and then waiting on the dialog.
 */
#include "pen/FinishStep.h"

#include "app/AppFolders.h"
#include "app/Interaction.h"
#include "app/Settings.h"
#include "app/ToolRunner.h"

#include <QFileInfo>

QString FinishSoundPath()
{
    // Beside the executable in a build tree; under share/qupo once installed.
    const QString beside = AppFolders::ExecutableFolder() + QStringLiteral("finish.mp3");
    if (QFileInfo::exists(beside))
        return beside;
    return AppFolders::ExecutableFolder() + QStringLiteral("../share/qupo/finish.mp3");
}

void PlayFinishAudio(Interaction *interaction)
{
    const QString sound = FinishSoundPath();
    // A missing sound file is passed over silently, so it cannot hold up the finish.
    if (!QFileInfo::exists(sound))
        return;
    // Without -autoexit ffplay would stay open after the sound ends.
    RunTool(ReadSetting(Setting::Ffplay),
            {QStringLiteral("-nodisp"), QStringLiteral("-autoexit"), QStringLiteral("-loglevel"),
             QStringLiteral("quiet"), sound},
            interaction);
}

void ShowFinished(Interaction &interaction, int total, const std::function<void()> &sound)
{
    interaction.showFinished(total);
    // Lets the notice appear before the sound starts.
    interaction.keepAlive();
    // A caller's own `sound` replaces the default playback entirely.
    if (sound)
        sound();
    else
        PlayFinishAudio(&interaction);
    interaction.waitForProgressDone();
}

#include "transfer/AudioTools.h"

#include "app/AppFolders.h"
#include "app/Settings.h"
#include "app/ToolRunner.h"

#include <QFileInfo>

namespace AudioTools {

QString Ffmpeg()
{
    return ReadSetting(QStringLiteral("tools/ffmpeg"), "QUPO_FFMPEG", QStringLiteral("ffmpeg"));
}

QString Mp3Gain()
{
    return ReadSetting(QStringLiteral("tools/mp3gain"), "QUPO_MP3GAIN", QStringLiteral("mp3gain"));
}

QString Ffplay()
{
    return ReadSetting(QStringLiteral("tools/ffplay"), "QUPO_FFPLAY", QStringLiteral("ffplay"));
}

QStringList EncodeArguments(const QString &input, const QString &output)
{
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-y"),
            QStringLiteral("-i"),
            input,
            QStringLiteral("-map"),
            QStringLiteral("0:a:0"),
            QStringLiteral("-map_metadata"),
            QStringLiteral("-1"),
            QStringLiteral("-map_chapters"),
            QStringLiteral("-1"),
            QStringLiteral("-vn"),
            QStringLiteral("-sn"),
            QStringLiteral("-dn"),
            QStringLiteral("-c:a"),
            QStringLiteral("libmp3lame"),
            QStringLiteral("-b:a"),
            QStringLiteral("192k"),
            QStringLiteral("-id3v2_version"),
            QStringLiteral("0"),
            QStringLiteral("-write_id3v1"),
            QStringLiteral("0"),
            QStringLiteral("-f"),
            QStringLiteral("mp3"),
            output};
}

QStringList GainArguments(const QString &gain, const QString &mp3)
{
    return {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("-d"), gain, mp3};
}

QString FinishSoundPath()
{
    // Beside the executable in a build tree; under share/qupo once installed.
    const QString beside = AppFolders::ExecutableFolder() + QStringLiteral("finish.mp3");
    if (QFileInfo::exists(beside))
        return beside;
    return AppFolders::ExecutableFolder() + QStringLiteral("../share/qupo/finish.mp3");
}

} // namespace AudioTools

void PlayFinishAudio(Interaction *interaction)
{
    const QString sound = AudioTools::FinishSoundPath();
    if (!QFileInfo::exists(sound))
        return;
    RunTool(AudioTools::Ffplay(),
            {QStringLiteral("-nodisp"), QStringLiteral("-autoexit"), QStringLiteral("-loglevel"),
             QStringLiteral("quiet"), sound},
            interaction);
}

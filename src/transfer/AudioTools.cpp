#include "transfer/AudioTools.h"

#include "app/AppFolders.h"
#include "app/Interaction.h"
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

namespace {

// LAME at 192 kbit/s CBR into a bare MP3 stream: no tags, no cover, no chapters.
QStringList Mp3Output(const QString &output)
{
    return {QStringLiteral("-map_metadata"),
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

QStringList QuietOverwrite()
{
    return {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
            QStringLiteral("error"), QStringLiteral("-y")};
}

} // namespace

QStringList EncodeArguments(const QString &input, const QString &output)
{
    return QuietOverwrite() +
           QStringList{QStringLiteral("-i"), input, QStringLiteral("-map"),
                       QStringLiteral("0:a:0")} +
           Mp3Output(output);
}

QStringList JoinArguments(const QStringList &inputs, const QString &output)
{
    if (inputs.size() == 1)
        return EncodeArguments(inputs.first(), output);
    QStringList arguments = QuietOverwrite();
    QString graph;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        arguments << QStringLiteral("-i") << inputs.at(i);
        // Inputs of different rates or channel counts are brought to one format first.
        graph +=
            QStringLiteral("[%1:a:0]aresample=44100,aformat=channel_layouts=stereo[a%1];").arg(i);
    }
    for (qsizetype i = 0; i < inputs.size(); ++i)
        graph += QStringLiteral("[a%1]").arg(i);
    graph += QStringLiteral("concat=n=%1:v=0:a=1[out]").arg(inputs.size());
    arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
              << QStringLiteral("[out]");
    return arguments + Mp3Output(output);
}

QStringList GainArguments(const QString &gain, const QString &mp3)
{
    return {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("-d"), gain, mp3};
}

QString FinishSoundPath()
{
    return AppFolders::ExecutableFolder() + QStringLiteral("finish.mp3");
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

void ShowFinished(Interaction &interaction, int total, const std::function<void()> &sound)
{
    interaction.showProgress(total, total, 100);
    interaction.keepAlive();
    if (sound)
        sound();
    else
        PlayFinishAudio(&interaction);
    interaction.waitForProgressDone();
}

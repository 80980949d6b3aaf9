#include "transfer/AudioTools.h"

#include "app/AppFolders.h"
#include "app/Interaction.h"
#include "app/Settings.h"
#include "app/ToolRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace AudioTools {

QString Ffmpeg()
{
    return ReadSetting(Setting::Ffmpeg);
}

QString Mp3Gain()
{
    return ReadSetting(Setting::Mp3gain);
}

QString Ffplay()
{
    return ReadSetting(Setting::Ffplay);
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

bool ParseGain(const QString &input, QString *text)
{
    bool ok = false;
    const double gain = input.trimmed().toDouble(&ok);
    // "nan" parses, and fails every comparison: test finiteness first.
    if (!ok || !std::isfinite(gain) || gain < -30 || gain > 30)
        return false;
    if (text)
        *text = QString::number(gain, 'f', 1);
    return true;
}

QString GainRangeMessage()
{
    return QCoreApplication::translate("AudioTools", "音量調整請輸入 -30 ~ 30 的數字");
}

QStringList EncodeArguments(const QString &input, const QString &output)
{
    return QuietOverwrite() +
           QStringList{QStringLiteral("-i"), input, QStringLiteral("-map"),
                       QStringLiteral("0:a:0")} +
           Mp3Output(output);
}

std::optional<QByteArray> JoinList(const QStringList &inputs)
{
    QByteArray list = "ffconcat version 1.0\n";
    for (const QString &input : inputs) {
        if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r')))
            return std::nullopt;
        // Quoted whole; a quote inside closes, is escaped and opens again.
        QString path = QFileInfo(input).absoluteFilePath();
        path.replace(QLatin1Char('\''), QLatin1String("'\\''"));
        list += "file 'file:" + QFile::encodeName(path) + "'\n";
    }
    return list;
}

QStringList JoinArguments(const QString &list, const QString &output)
{
    // Only local files, whatever the list names; inputs of different rates or
    // channel counts are brought to one format.
    return QuietOverwrite() +
           QStringList{QStringLiteral("-protocol_whitelist"),
                       QStringLiteral("file"),
                       QStringLiteral("-f"),
                       QStringLiteral("concat"),
                       QStringLiteral("-safe"),
                       QStringLiteral("0"),
                       QStringLiteral("-i"),
                       list,
                       QStringLiteral("-map"),
                       QStringLiteral("0:a:0"),
                       QStringLiteral("-af"),
                       QStringLiteral("aresample=44100,aformat=channel_layouts=stereo")} +
           Mp3Output(output);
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

#include "transfer/AudioTools.h"

#include "app/AppFolders.h"
#include "app/Settings.h"
#include "app/ToolRunner.h"

#include <QCoreApplication>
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

/*
 * Reads audio CDs and disc images through libcdio: it tells whether a disc holds audio, lists the
 * audio tracks and copies one of them into a WAV file. OpenCdDrive picks the libcdio driver from
 * the file suffix and returns an owning handle, so listing and ripping each open the drive anew
 * and close it on return. Both take the end of a track from LastAudioSector, which keeps the
 * silent gap before a data track out of the length shown and the samples ripped. The state shared
 * by the whole process is libcdio's log handler, which is installed before the first open or
 * eject.
 */
#include "device/CdDrive.h"

#include "app/BoundedRead.h"
#include "app/DebugLog.h"
#include "app/Settings.h"
#include "device/CdText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>
#include <QtEndian>

#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Gives the free functions below a tr() whose translation context is CdDrive; renaming the context
// would detach the existing translations.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(CdDrive)
};

// A cdrdao sheet names a few files per track; anything larger is no sheet.
constexpr qint64 MaxTocBytes = 1 << 20;

// libcdio prints its warnings on standard error; keep only errors, in debug.log.
// Rips run on a worker thread, and the log tells the window about its path, so
// the line is handed to the main thread.
void LogHandler(cdio_log_level_t level, const char *message)
{
    if (level < CDIO_LOG_ERROR || !message)
        return;
    // The text is copied into a QString here because the queued call may run after libcdio has
    // reused or released `message`.
    const QString line = QStringLiteral("libcdio: ") + QString::fromLocal8Bit(message);
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // On the main thread the line is written at once; from a worker it waits for the event loop,
    // so it can appear in the log later than the call that caused it.
    if (QThread::currentThread() == app->thread())
        WriteDebugLog(line);
    else
        QMetaObject::invokeMethod(
            app, [line] { WriteDebugLog(line); }, Qt::QueuedConnection);
}

// Installs the handler once per process. The once_flag matters because a rip on a worker thread
// and a query on the main thread may both get here first.
void QuietLibcdio()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(LogHandler); });
}

// Builds the 44-byte header of a PCM WAV file. The RIFF size at offset 4 counts what follows that
// field: the 36 remaining header bytes plus the samples. For 1,764,000 sample bytes it holds
// 1,764,036, while the data size at offset 40 holds 1,764,000.
QByteArray WavHeader(quint32 dataBytes)
{
    QByteArray header(44, '\0');
    auto *h = reinterpret_cast<uchar *>(header.data());
    memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(36 + dataBytes, h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);         // PCM
    qToLittleEndian<quint16>(2, h + 22);         // stereo
    qToLittleEndian<quint32>(44100, h + 24);     // samples per second
    qToLittleEndian<quint32>(44100 * 4, h + 28); // bytes per second
    qToLittleEndian<quint16>(4, h + 32);         // block align
    qToLittleEndian<quint16>(16, h + 34);        // bits per sample
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, h + 40);
    return header;
}

// The last sector of audio track `track`: up to the next track's index 1, short
// of the gap before a following data track.
lsn_t LastAudioSector(CdIo_t *cdio, track_t track)
{
    const lsn_t start = cdio_get_track_lsn(cdio, track);
    const lsn_t tableLast = cdio_get_track_last_lsn(cdio, track);
    if (start == CDIO_INVALID_LSN || tableLast == CDIO_INVALID_LSN)
        return CDIO_INVALID_LSN;
    const track_t next = track_t(track + 1);
    const track_t last = cdio_get_last_track_num(cdio);
    // The last track of the disc has no following gap to cut, so the table's answer stands.
    if (last == CDIO_INVALID_TRACK || next > last)
        return tableLast;
    const bool nextIsData = cdio_get_track_format(cdio, next) != TRACK_FORMAT_AUDIO;
    lsn_t lastSession = CDIO_INVALID_LSN;
    // The next track opens a session only when it is a data track and starts exactly where the
    // last session starts. A session start of 0 is the disc's first session, which has no session
    // gap before it.
    const bool nextOpensSession = nextIsData &&
                                  cdio_get_last_session(cdio, &lastSession) == DRIVER_OP_SUCCESS &&
                                  lastSession > 0 && lastSession == cdio_get_track_lsn(cdio, next);
    const lsn_t pregap = cdio_get_track_pregap_lsn(cdio, next);
    return AudioTrackLastSector(start, tableLast, pregap == CDIO_INVALID_LSN ? -1 : pregap,
                                nextIsData, nextOpensSession);
}

// The cdrdao sheet `toc` with the relative names of its FILE, AUDIOFILE and
// DATAFILE statements made absolute against `folder`.
QString TocWithAbsoluteFiles(const QString &toc, const QString &folder)
{
    // Group 2 is the bare name between the quotes, so its offsets allow the name to be replaced
    // while the keyword, the blanks and the quotes stay untouched.
    static const QRegularExpression file(
        QStringLiteral(R"(^(\s*(?:FILE|AUDIOFILE|DATAFILE)\s+")([^"]*)("))"),
        QRegularExpression::MultilineOption);
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = file.globalMatch(toc); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(2);
        const QString absolute = QDir(folder).absoluteFilePath(name);
        // A name the sheet cannot quote stays as it is.
        if (QDir::isAbsolutePath(name) || absolute.contains(QLatin1Char('\\')) ||
            absolute.contains(QLatin1Char('"')))
            continue;
        // `done` moves only past names that were replaced; a skipped name is copied along with the
        // next stretch or the tail. With folder /discs, FILE "a.wav" 0 becomes FILE "/discs/a.wav"
        // 0.
        result += toc.mid(done, match.capturedStart(2) - done) + absolute;
        done = match.capturedEnd(2);
    }
    return result + toc.mid(done);
}

// libcdio opens the data files of a .toc image from the working folder; the
// image means its own folder. A private copy with those names made absolute is
// opened instead (libcdio reads the sheet while opening, not later).
CdDrive OpenTocImage(const QFileInfo &image)
{
    const std::optional<QByteArray> text = ReadRegularFile(image.filePath(), MaxTocBytes);
    if (!text)
        return {};
    QTemporaryFile sheet(QDir::tempPath() + QStringLiteral("/qupo-XXXXXX.toc"));
    if (!sheet.open())
        return {};
    sheet.write(TocWithAbsoluteFiles(QString::fromUtf8(*text), image.absolutePath()).toUtf8());
    // libcdio opens the sheet by name, so the buffered text must have reached the file first. The
    // temporary file is deleted when `sheet` goes out of scope, which is after cdio_open has
    // returned.
    if (!sheet.flush())
        return {};
    return CdDrive(cdio_open(QFile::encodeName(sheet.fileName()).constData(), DRIVER_CDRDAO));
}

} // namespace

int AudioTrackLastSector(int start, int tableLast, int nextPregap, bool nextIsData,
                         bool nextOpensSession)
{
    // Worked numbers for a track from 1000 with tableLast 20000: a next audio track leaves 20000.
    // A data track whose pregap begins at 19851 gives 19850. With no known pregap but a new
    // session, 20000 - 11400 gives 8600.
    if (!nextIsData)
        return tableLast;
    // A pregap must lie inside this track or directly behind it. The -1 for an unknown pregap
    // fails this test, as does a pregap at or before the start.
    if (nextPregap > start && nextPregap <= tableLast + 1)
        return nextPregap - 1;
    // The session gap is subtracted only if at least one sector of the track remains; otherwise
    // the table's value is kept.
    if (nextOpensSession && tableLast - SessionGapSectors >= start)
        return tableLast - SessionGapSectors;
    return tableLast;
}

QString CdDrivePath()
{
    return ReadSetting(Setting::CdDrive);
}

CdDrive OpenCdDrive(const QString &drive)
{
    // Checked first so that a missing drive costs nothing and libcdio prints nothing.
    const QFileInfo info(drive);
    if (drive.isEmpty() || !info.exists() || !info.isReadable())
        return {};
    QuietLibcdio();
    // The suffix is compared in lower case, so DISC.CUE is taken as a cue sheet. A path with none
    // of the three suffixes is opened as a real device.
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("toc"))
        return OpenTocImage(info);
    driver_id_t driver = DRIVER_DEVICE;
    if (suffix == QLatin1String("cue"))
        driver = DRIVER_BINCUE;
    else if (suffix == QLatin1String("nrg"))
        driver = DRIVER_NRG;
    return CdDrive(cdio_open(QFile::encodeName(drive).constData(), driver));
}

bool HasAudioDisc(CdIo_t *cdio)
{
    if (!cdio)
        return false;
    // The mode only rules out discs that are not CDs. A CD reported as data may still carry audio
    // tracks, so the track formats decide below.
    switch (cdio_get_discmode(cdio)) {
    case CDIO_DISC_MODE_CD_DA:
    case CDIO_DISC_MODE_CD_DATA:
    case CDIO_DISC_MODE_CD_XA:
    case CDIO_DISC_MODE_CD_MIXED:
        break;
    default:
        return false; // no disc, a DVD or a Blu-ray
    }
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return false;
    for (int track = first; track < first + count; ++track) {
        if (cdio_get_track_format(cdio, track_t(track)) == TRACK_FORMAT_AUDIO)
            return true;
    }
    return false;
}

bool HasAudioDisc(const QString &drive)
{
    const CdDrive cdio = OpenCdDrive(drive);
    return HasAudioDisc(cdio.get());
}

bool ReadCdToc(const QString &drive, QList<CdTrack> *tracks)
{
    // Cleared before anything can fail, so the caller never sees tracks of an earlier disc after a
    // false return.
    tracks->clear();
    const CdDrive cdio = OpenCdDrive(drive);
    if (!cdio)
        return false;
    const track_t first = cdio_get_first_track_num(cdio.get());
    const track_t count = cdio_get_num_tracks(cdio.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK)
        return false;
    const cdtext_t *text = cdio_get_cdtext(cdio.get());
    for (track_t t = first; t < first + count; ++t) {
        // Data tracks are left out but the numbering is the disc's own: on a mixed-mode disc the
        // list may begin with track 2. Use `number`, not the list position, for ripping.
        if (cdio_get_track_format(cdio.get(), t) != TRACK_FORMAT_AUDIO)
            continue;
        CdTrack track;
        track.number = t;
        const lsn_t start = cdio_get_track_lsn(cdio.get(), t);
        const lsn_t last = LastAudioSector(cdio.get(), t);
        // Adding half a second's sectors rounds to the nearest second at 75 sectors each: 1012
        // sectors give 1049 / 75 = 13, and 1013 give 1050 / 75 = 14. Without valid bounds the
        // length stays 0 and the track is still listed.
        if (start != CDIO_INVALID_LSN && last != CDIO_INVALID_LSN && last >= start)
            track.seconds =
                int((last + 1 - start + CDIO_CD_FRAMES_PER_SEC / 2) / CDIO_CD_FRAMES_PER_SEC);
        if (text) {
            if (const char *title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, t))
                track.title = CdTextTitle(title).trimmed();
        }
        tracks->append(track);
    }
    return !tracks->isEmpty();
}

bool RipTrackToWav(const QString &drive, int track, const QString &wavPath,
                   const std::atomic_bool *cancel, QString *error)
{
    // Common exit for failures: it removes the output file, hands over the message if the caller
    // wants one, and returns false.
    const auto fail = [&](const QString &message) {
        QFile::remove(wavPath);
        if (error)
            *error = message;
        return false;
    };
    const QString unreadable = Tr::tr("無法讀取光碟音軌 %1").arg(track);
    const CdDrive cdio = OpenCdDrive(drive);
    if (!cdio)
        return fail(unreadable);
    cdrom_drive_t *cd = cdio_cddap_identify_cdio(cdio.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (!cd)
        return fail(unreadable);
    // The paranoia drive only borrows the libcdio handle, which `cdio` owns, so it is closed
    // without freeing that handle; freeing it here too would destroy it twice. The guards run in
    // reverse order: paranoia first, then this drive, then the handle.
    const auto closeDrive = qScopeGuard([cd] { cdio_cddap_close_no_free_cdio(cd); });
    if (cdio_cddap_open(cd) != 0)
        return fail(unreadable);
    const lsn_t firstSector = cdio_cddap_track_firstsector(cd, track_t(track));
    lsn_t lastSector = cdio_cddap_track_lastsector(cd, track_t(track));
    // The end can only move earlier. If LastAudioSector has no answer, the paranoia library's own
    // last sector is used.
    if (const lsn_t audioLast = LastAudioSector(cdio.get(), track_t(track));
        audioLast != CDIO_INVALID_LSN)
        lastSector = qMin(lastSector, audioLast);
    if (firstSector < 0 || lastSector < firstSector)
        return fail(unreadable);

    QFile out(wavPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(Tr::tr("無法寫入 %1：%2").arg(wavPath, out.errorString()));
    // The size is known before reading, so the header goes out first and is not patched later.
    // Both ends count: sectors 0 to 749 are 750 sectors of 2352 bytes, 1,764,000 bytes or ten
    // seconds.
    const quint32 dataBytes = quint32(lastSector - firstSector + 1) * CDIO_CD_FRAMESIZE_RAW;
    out.write(WavHeader(dataBytes));

    cdrom_paranoia_t *paranoia = cdio_paranoia_init(cd);
    if (!paranoia)
        return fail(unreadable);
    const auto freeParanoia = qScopeGuard([paranoia] { cdio_paranoia_free(paranoia); });
    // Full checking with the never-skip flag cleared, so a damaged spot may be given up after
    // retries instead of holding the rip there forever.
    cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    // Sets the absolute starting sector; each read below then returns one sector and moves on by
    // one, in step with `sector`.
    cdio_paranoia_seek(paranoia, firstSector, SEEK_SET);
    QByteArray block(CDIO_CD_FRAMESIZE_RAW, '\0');
    for (lsn_t sector = firstSector; sector <= lastSector; ++sector) {
        if (cancel && cancel->load())
            return fail(Tr::tr("已取消"));
        // The buffer belongs to paranoia and is reused by later reads, so it is converted into
        // `block` straight away and not freed here.
        const int16_t *samples = cdio_paranoia_read(paranoia, nullptr);
        if (!samples)
            return fail(unreadable);
        // Paranoia hands out samples in host order; WAV wants little-endian.
        qToLittleEndian<qint16>(samples, CDIO_CD_FRAMESIZE_RAW / 2, block.data());
        if (out.write(block) != block.size())
            return fail(Tr::tr("無法寫入 %1：%2").arg(wavPath, out.errorString()));
    }
    // QFile buffers its writes, so an error such as a full disk may show only when the last bytes
    // are flushed.
    if (!out.flush())
        return fail(Tr::tr("無法寫入 %1：%2").arg(wavPath, out.errorString()));
    return true;
}

bool EjectDisc(const QString &drive)
{
    // Ejecting does not go through OpenCdDrive, so the log handler has to be installed here as
    // well.
    QuietLibcdio();
    return cdio_eject_media_drive(QFile::encodeName(drive).constData()) == DRIVER_OP_SUCCESS;
}

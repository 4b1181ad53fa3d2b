/*
 * Writes and reads the encrypted backup format, a header followed by length-prefixed sealed
 * pieces, over any QIODevice. BackupWriter puts out the header on construction, seals data as it
 * gathers in write(), and marks the last piece in finish(), without which the file counts as cut
 * short. BackupReader checks the header and derives the key on construction, then next() yields
 * one decrypted piece per call until it returns false. Both keep a running cipher state, so pieces
 * open only in the order they were sealed, and the first piece is bound to the header bytes.
 */
#include "platform/backup/BackupFile.h"

#include "platform/backup/Backup.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>

namespace tervian::backup {

namespace {

constexpr char Magic[8] = {'T', 'V', 'B', 'A', 'C', 'K', 'U', 'P'};
constexpr quint8 FormatVersion = 2;
constexpr quint8 FirstVersion = 1;
// The reader refuses pieces that hold more than this, so lowering it would make existing files
// unreadable.
constexpr qsizetype ChunkSize = 64 * 1024;
constexpr size_t KeyBytes = crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr size_t StreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
// Offsets: magic 0, version 8, engine 9, key algorithm 10, a zero byte 11, the two limits 12 and
// 20, salt 28, stream header 44, 68 bytes in all. Version 2 adds the key check at 68 and the
// checksum at 84, making 100.
constexpr qsizetype FirstHeaderBytes = 8 + 4 + 8 + 8 + crypto_pwhash_SALTBYTES + StreamHeaderBytes;
constexpr qsizetype CheckBytes = 16;
constexpr qsizetype HeaderBytes = FirstHeaderBytes + 2 * CheckBytes;
constexpr char KeyCheckText[] = "Tervian backup key check";

// A hash of a fixed text under the key, which lets the reader tell a wrong password from damage
// before it opens any piece. Changing the text would make existing version 2 files report a wrong
// password.
QByteArray keyCheck(const std::array<unsigned char, KeyBytes>& key) {
    QByteArray check(CheckBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(check.data()), CheckBytes,
                       reinterpret_cast<const unsigned char*>(KeyCheckText), sizeof KeyCheckText - 1, key.data(),
                       key.size());
    return check;
}

// Takes no key, so the reader can verify the header before it uses the password.
QByteArray checksum(const QByteArray& data) {
    QByteArray sum(CheckBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), CheckBytes,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), nullptr, 0);
    return sum;
}

BackupError damaged() {
    return BackupError(BackupError::Kind::Damaged, QStringLiteral("The backup file is damaged or incomplete."));
}

BackupError wrongPassword() {
    return BackupError(BackupError::Kind::WrongPassword,
                       QStringLiteral("The backup password does not match this backup file."));
}

// These numbers are stored in the file and mapped back in BackupReader's constructor, so they must
// not change.
quint8 engineByte(db::Engine engine) { return engine == db::Engine::Sqlite ? 1 : 2; }

// sodium_init() may be called repeatedly and returns 1 when already initialised; only a negative
// result is a failure.
void ensureSodium() {
    if (sodium_init() < 0)
        throw BackupError(BackupError::Kind::FileFailed, QStringLiteral("The encryption library cannot start."));
}

// The key of a password and salt; wiped by the caller.
std::array<unsigned char, KeyBytes> deriveKey(const QString& password, const unsigned char* salt,
                                             unsigned long long opsLimit, size_t memLimit) {
    std::array<unsigned char, KeyBytes> key{};
    QByteArray secret = password.toUtf8();
    const int failed = crypto_pwhash(key.data(), key.size(), secret.constData(), secret.size(), salt, opsLimit,
                                     memLimit, crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the result is looked at, so the password copy is cleared on failure too.
    sodium_memzero(secret.data(), secret.size());
    if (failed != 0)
        throw BackupError(BackupError::Kind::FileFailed,
                          QStringLiteral("There is not enough memory to derive the backup key."));
    return key;
}

// A short write counts as a failure, just as an error does.
void writeAll(QIODevice& out, const char* data, qint64 size) {
    if (out.write(data, size) != size)
        throw BackupError(BackupError::Kind::FileFailed,
                          QStringLiteral("The backup file cannot be written: %1").arg(writeFailure(out)));
}

QByteArray readExactly(QIODevice& in, qint64 size) {
    QByteArray data = in.read(size);
    if (data.size() != size)
        throw BackupError(BackupError::Kind::Damaged, QStringLiteral("The backup file is damaged or incomplete."));
    return data;
}

}  // namespace

QString writeFailure(const QIODevice& out, const QString& file) {
    // Less than this left on the volume after a failed write is a full disk.
    constexpr qint64 FullMargin = 1 << 20;
    const QString reason = out.errorString();
    // The system's message may be localised, so it is compared with the local text for ENOSPC as
    // well as the English phrase.
    const bool noSpace = reason == QString::fromLocal8Bit(std::strerror(ENOSPC))
        || reason.contains(QLatin1String("No space left"), Qt::CaseInsensitive);
    bool volumeFull = false;
    // Without a file name there is no volume to ask, and only the device's error text decides.
    if (!file.isEmpty()) {
        const QStorageInfo volume(QFileInfo(file).absolutePath());
        volumeFull = volume.isValid() && volume.isReady() && volume.bytesAvailable() < FullMargin;
    }
    if (noSpace || volumeFull)
        return QStringLiteral("the disk is full");
    return reason;
}

// what() carries the message as UTF-8, while message_ keeps the QString for display.
BackupError::BackupError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

BackupWriter::BackupWriter(QIODevice& out, const QString& password, db::Engine engine) : out_(out) {
    ensureSodium();
    const unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_MODERATE;
    const size_t memLimit = crypto_pwhash_MEMLIMIT_MODERATE;
    unsigned char salt[crypto_pwhash_SALTBYTES];
    // A fresh salt gives each file its own key, even under the same password.
    randombytes_buf(salt, sizeof salt);
    auto key = deriveKey(password, salt, opsLimit, memLimit);
    unsigned char streamHeader[StreamHeaderBytes];
    crypto_secretstream_xchacha20poly1305_init_push(&state_, streamHeader, key.data());
    // Must come before the key is wiped on the next line; from then on only state_ is needed to
    // seal pieces.
    const QByteArray check = keyCheck(key);
    sodium_memzero(key.data(), key.size());

    header_.append(Magic, sizeof Magic);
    header_.append(char(FormatVersion));
    header_.append(char(engineByte(engine)));
    header_.append(char(crypto_pwhash_ALG_ARGON2ID13));
    header_.append('\0');
    char number[8];
    // The limits travel with the file, so files already written stay readable if the ones chosen
    // above change.
    qToLittleEndian<quint64>(opsLimit, number);
    header_.append(number, 8);
    qToLittleEndian<quint64>(memLimit, number);
    header_.append(number, 8);
    header_.append(reinterpret_cast<const char*>(salt), sizeof salt);
    header_.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);
    header_.append(check);
    // Covers the 84 bytes before it, so it has to be appended last.
    header_.append(checksum(header_));
    writeAll(out_, header_.constData(), header_.size());
}

// Does not call finish(): a writer dropped early leaves a file without a final piece, which the
// reader reports as damaged.
BackupWriter::~BackupWriter() {
    sodium_memzero(&state_, sizeof state_);
    if (!pending_.isEmpty())
        sodium_memzero(pending_.data(), pending_.size());
}

void BackupWriter::seal(const unsigned char* data, size_t size, unsigned char tag) {
    QByteArray sealed(qsizetype(size + crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
    unsigned long long sealedSize = 0;
    // The header is authenticated with the first piece, so a header altered afterwards makes that
    // piece fail to open.
    const QByteArray ad = first_ ? header_ : QByteArray();
    crypto_secretstream_xchacha20poly1305_push(&state_, reinterpret_cast<unsigned char*>(sealed.data()), &sealedSize,
                                               data, size, reinterpret_cast<const unsigned char*>(ad.constData()),
                                               ad.size(), tag);
    first_ = false;
    // The stored length is that of the sealed piece, 17 bytes more than its plain data.
    char length[4];
    qToLittleEndian<quint32>(quint32(sealedSize), length);
    writeAll(out_, length, 4);
    writeAll(out_, sealed.constData(), qint64(sealedSize));
}

void BackupWriter::write(const QByteArray& plain) {
    if (finished_)
        throw BackupError(BackupError::Kind::FileFailed, QStringLiteral("The backup file is already closed."));
    pending_.append(plain);
    // With 150000 bytes pending, two pieces of 65536 are sealed and 18928 bytes wait; with exactly
    // 65536, nothing is sealed yet.
    qsizetype offset = 0;
    // Keep at least one byte back so the final piece is never empty by accident.
    while (pending_.size() - offset > ChunkSize) {
        seal(reinterpret_cast<const unsigned char*>(pending_.constData() + offset), ChunkSize, 0);
        offset += ChunkSize;
    }
    if (offset > 0) {
        // The plain bytes already sealed are wiped before the rest moves to the front.
        sodium_memzero(pending_.data(), offset);
        pending_.remove(0, offset);
    }
}

// Seals what is left, at most one chunk, with the final tag. A backup with no data still gets one
// empty final piece; a second call does nothing.
void BackupWriter::finish() {
    if (finished_)
        return;
    seal(reinterpret_cast<const unsigned char*>(pending_.constData()), size_t(pending_.size()),
         crypto_secretstream_xchacha20poly1305_TAG_FINAL);
    sodium_memzero(pending_.data(), pending_.size());
    pending_.clear();
    finished_ = true;
}

// The cheap header checks come first, and the slow key derivation runs only once they have passed.
BackupReader::BackupReader(QIODevice& in, const QString& password) : in_(in) {
    ensureSodium();
    header_ = in_.read(FirstHeaderBytes);
    // Twelve bytes are enough for the single-byte fields read below; the full length is checked
    // once the version is known.
    if (header_.size() < 12 || std::memcmp(header_.constData(), Magic, sizeof Magic) != 0)
        throw BackupError(BackupError::Kind::NotABackup, QStringLiteral("The file is not a backup of this system."));
    const quint8 version = quint8(header_.at(8));
    if (version > FormatVersion || version < FirstVersion || quint8(header_.at(10)) != crypto_pwhash_ALG_ARGON2ID13)
        throw BackupError(BackupError::Kind::NotABackup,
                          QStringLiteral("The backup was written by a newer version of the program."));
    if (version >= 2)
        header_ += in_.read(HeaderBytes - FirstHeaderBytes);
    if (header_.size() != (version >= 2 ? HeaderBytes : FirstHeaderBytes))
        throw damaged();
    if (version >= 2) {
        // Checked ahead of the password, so a damaged salt or key check is reported as damage and
        // not as a wrong password.
        const QByteArray sum = header_.right(CheckBytes);
        if (sodium_memcmp(sum.constData(), checksum(header_.left(HeaderBytes - CheckBytes)).constData(), CheckBytes) != 0)
            throw damaged();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(header_.constData());
    if (bytes[9] == 1)
        engine_ = db::Engine::Sqlite;
    else if (bytes[9] == 2)
        engine_ = db::Engine::Postgres;
    else
        throw BackupError(BackupError::Kind::NotABackup, QStringLiteral("The file is not a backup of this system."));
    const quint64 opsLimit = qFromLittleEndian<quint64>(bytes + 12);
    const quint64 memLimit = qFromLittleEndian<quint64>(bytes + 20);
    // Limits from the file are bounded, so a forged header cannot exhaust the machine.
    if (opsLimit < crypto_pwhash_OPSLIMIT_MIN || opsLimit > crypto_pwhash_OPSLIMIT_SENSITIVE
        || memLimit < crypto_pwhash_MEMLIMIT_MIN || memLimit > crypto_pwhash_MEMLIMIT_SENSITIVE)
        throw BackupError(BackupError::Kind::NotABackup, QStringLiteral("The file is not a backup of this system."));
    const unsigned char* salt = bytes + 28;
    const unsigned char* streamHeader = salt + crypto_pwhash_SALTBYTES;
    auto key = deriveKey(password, salt, opsLimit, size_t(memLimit));
    if (version >= 2) {
        const bool matches = sodium_memcmp(keyCheck(key).constData(), header_.constData() + FirstHeaderBytes,
                                           CheckBytes) == 0;
        if (!matches) {
            sodium_memzero(key.data(), key.size());
            throw wrongPassword();
        }
        // From here on, a first piece that fails to open means damage, since the key is known to
        // fit.
        keyChecked_ = true;
    }
    const int failed = crypto_secretstream_xchacha20poly1305_init_pull(&state_, streamHeader, key.data());
    sodium_memzero(key.data(), key.size());
    if (failed != 0)
        throw damaged();
}

BackupReader::~BackupReader() { sodium_memzero(&state_, sizeof state_); }

// Returns true with each piece, the final one included, and false on the call after it. Damage may
// show only after earlier pieces were handed out, so the data is complete only once false is
// returned.
bool BackupReader::next(QByteArray& plain) {
    plain.clear();
    if (done_)
        return false;
    const QByteArray lengthBytes = in_.read(4);
    // Input that ends here, before a final piece was seen, was cut short, even if it ends exactly
    // between two pieces.
    if (lengthBytes.size() != 4)
        throw BackupError(BackupError::Kind::Damaged, QStringLiteral("The backup file is damaged or incomplete."));
    const quint32 length = qFromLittleEndian<quint32>(lengthBytes.constData());
    // Accepts 17 to 65553 bytes: the subtraction below cannot wrap, and a corrupt length cannot
    // cause a huge allocation.
    if (length < crypto_secretstream_xchacha20poly1305_ABYTES
        || length > ChunkSize + crypto_secretstream_xchacha20poly1305_ABYTES)
        throw BackupError(BackupError::Kind::Damaged, QStringLiteral("The backup file is damaged or incomplete."));
    const QByteArray sealed = readExactly(in_, length);
    plain.resize(qsizetype(length - crypto_secretstream_xchacha20poly1305_ABYTES));
    unsigned long long plainSize = 0;
    unsigned char tag = 0;
    const QByteArray ad = first_ ? header_ : QByteArray();
    if (crypto_secretstream_xchacha20poly1305_pull(
            &state_, reinterpret_cast<unsigned char*>(plain.data()), &plainSize, &tag,
            reinterpret_cast<const unsigned char*>(sealed.constData()), sealed.size(),
            reinterpret_cast<const unsigned char*>(ad.constData()), ad.size())
        != 0) {
        plain.clear();
        // A file without a key check shows a wrong password only at its first piece.
        if (first_ && !keyChecked_)
            throw wrongPassword();
        throw damaged();
    }
    first_ = false;
    plain.resize(qsizetype(plainSize));
    if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
        done_ = true;
        // Nothing may follow the final piece, so appended bytes count as damage.
        if (!in_.atEnd())
            throw BackupError(BackupError::Kind::Damaged, QStringLiteral("The backup file is damaged or incomplete."));
    }
    return true;
}

}  // namespace tervian::backup

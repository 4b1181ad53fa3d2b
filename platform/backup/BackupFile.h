#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <sodium.h>

namespace tervian::backup {

// Why a write to a backup file failed, in words the user can act on: "the disk is full"
// when the volume of `file` has no room left, otherwise the device's own reason.
QString writeFailure(const QIODevice& out, const QString& file = {});

// The encrypted backup file:
//   header  magic "TVBACKUP", version, engine, key-derivation algorithm, a zero byte,
//           operations and memory limits (64-bit little-endian), salt, stream header,
//           and from version 2 a key check (a keyed hash of a fixed text) and a checksum
//           of everything before it
//   chunks  each a 32-bit little-endian length and one sealed piece of the dump
// The key comes from the password by Argon2id with the salt; the pieces are sealed by
// an authenticated stream whose last piece carries the final tag, so a changed, cut or
// reordered file is refused. The header itself is authenticated with the first piece.
// The checksum tells a damaged header and the key check a wrong password, so from
// version 2 every later failure is damage. Version 1 files are still read.
class BackupWriter {
public:
    BackupWriter(QIODevice& out, const QString& password, db::Engine engine);
    ~BackupWriter();
    void write(const QByteArray& plain);
    // Seals the last piece; nothing may be written after it.
    void finish();

private:
    void seal(const unsigned char* data, size_t size, unsigned char tag);

    QIODevice& out_;
    crypto_secretstream_xchacha20poly1305_state state_;
    QByteArray header_;  // authenticated with the first piece
    QByteArray pending_;
    bool first_ = true;
    bool finished_ = false;
};

class BackupReader {
public:
    // Reads the header and derives the key; throws BackupError when the file is no backup.
    BackupReader(QIODevice& in, const QString& password);
    ~BackupReader();
    db::Engine engine() const { return engine_; }
    // The next piece of the dump; false once the final piece has been read. Throws
    // BackupError for a wrong password (first piece) or a damaged file.
    bool next(QByteArray& plain);

private:
    QIODevice& in_;
    crypto_secretstream_xchacha20poly1305_state state_;
    QByteArray header_;
    db::Engine engine_ = db::Engine::Sqlite;
    bool first_ = true;
    bool done_ = false;
    bool keyChecked_ = false;  // version 2: a failing piece is damage, not the password
};

}  // namespace tervian::backup

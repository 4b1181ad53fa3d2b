#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace tervian::db {

// A failure of the database layer. Engine errors carry a negative number, as the
// suite's error log expects of database errors; using a connection that is not open
// carries the positive number NotOpen.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        NotOpen,             // the connection was never opened or is closed
        OpenFailed,          // the database could not be reached or created
        IntegrityViolation,  // a delete or update refused by a reference
        UniqueViolation,     // a key or unique column repeated
        Busy,                // a lock could not be taken in time
    };

    static constexpr long EngineErrorNumber = -2147217900;
    static constexpr long NotOpenNumber = 3704;

    DbError(Kind kind, const QString& description, const QString& nativeCode = {});

    static DbError fromSql(const QSqlError& error, const QString& context = {});
    static DbError notOpen();

    Kind kind() const { return kind_; }
    long number() const { return kind_ == Kind::NotOpen ? NotOpenNumber : EngineErrorNumber; }
    QString description() const { return description_; }
    QString nativeCode() const { return nativeCode_; }
    static QString source() { return QStringLiteral("Tervian.Database"); }

private:
    Kind kind_;
    QString description_;
    QString nativeCode_;
};

}  // namespace tervian::db

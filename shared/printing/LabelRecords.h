#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace tervian::printing {

// The records of the simple label print: its one row of settings (LABELSETTINGS), the
// fields a label shows (LABELFIELDS) and the patients flagged for labels
// (Gen_Patient.LabelPrint).

// The stored settings, each value as stored (NULL possible).
struct StoredLabelSettings {
    QVariant columnsPerRow;
    QVariant spaceBetweenColumns;
    QVariant spaceBetweenRows;
    QVariant labelWidth;
    QString fontName;
    QVariant fontSize;
};
std::optional<StoredLabelSettings> readLabelSettings();
// The names of the fields a label shows, as stored.
QStringList labelFieldNames();

struct LabelSettingsEntry {
    double columnsPerRow = 0;
    double spaceBetweenColumns = 0;
    double spaceBetweenRows = 0;
    double labelWidth = 0;
    QString fontName;
    double fontSize = 0;
    QStringList fields;
};
// Replaces the settings and the field list in one transaction: a failure part-way leaves
// them as they were.
void saveLabelSettings(const LabelSettingsEntry& settings);

// The patients (code and name) a label run may pick, by name: those of the area when one
// is given.
QList<std::pair<qint32, QString>> labelPatients(std::optional<qint32> areaCode);
// Flags or unflags one patient for labels.
void markForLabel(qint32 patientCode, bool print);
// Unflags every patient, then flags the ones given, in one transaction.
void markOnlyForLabels(const QList<qint32>& patientCodes);
// Flags exactly the patients given and reads the labels of the flagged patients in the
// same transaction, so a run at another station cannot change this run's selection
// between the two: every field in the order of the field list (OPNo, name, door, street,
// area, city, state, phone, mobile, e-mail), by name.
QVector<QVariantList> labelsOf(const QList<qint32>& patientCodes);

}  // namespace tervian::printing

/*
 * Builds a two-field in-memory dataset and binds three field labels to it through one data source.
 * It checks each label's text as the record moves, as a value is edited and cancelled, and once
 * the dataset closes.
 */
#include "data/Field.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"

#include <QtTest>

using plat::DBText;
using plat::Query;

// The field label over an in-memory dataset: the current record's value,
// set values, scrolling, a closed dataset and a missing field.
class tst_DBText : public QObject {
    Q_OBJECT

private slots:
    void followsRecordAndValues();
};

void tst_DBText::followsRecordAndValues() {
    Query q;
    q.createDataSet({{QStringLiteral("NAME"), plat::FieldType::String, 20},
                     {QStringLiteral("TOTAL"), plat::FieldType::Float}});
    q.open();
    // After the two appends, the last posted row, Lápis, is the current record.
    for (const auto &[name, total] : {std::pair{"Caneta", 1.5}, std::pair{"Lápis", 2.0}}) {
        q.append();
        q.fieldByName(QStringLiteral("name")).setValue(QString::fromUtf8(name));
        q.fieldByName(QStringLiteral("total")).setValue(total);
        q.post();
    }
    plat::DataSource source(&q);
    DBText name(&source, QStringLiteral("name"));
    DBText total(&source, QStringLiteral("total"));
    // A label over a field the dataset lacks shows empty text.
    DBText missing(&source, QStringLiteral("nothing"));
    QCOMPARE(name.text(), QStringLiteral("Lápis"));
    // A whole float shows no decimals and others use a decimal comma, e.g. 2.0 gives 2 and 1.5
    // gives 1,5.
    QCOMPARE(total.text(), QStringLiteral("2"));
    q.first();
    QCOMPARE(name.text(), QStringLiteral("Caneta"));
    QCOMPARE(total.text(), QStringLiteral("1,5"));
    q.edit();
    q.fieldByName(QStringLiteral("total")).setValue(7.25);
    QCOMPARE(total.text(), QStringLiteral("7,25"));
    // Cancel drops the edit and the label goes back to the stored 1,5.
    q.cancel();
    QCOMPARE(total.text(), QStringLiteral("1,5"));
    QCOMPARE(missing.text(), QString());
    q.close();
    QCOMPARE(name.text(), QString());
}

QTEST_MAIN(tst_DBText)
#include "tst_DBText.moc"

// The direct-application material dialog, offered from the requisition
// detail's material field: the question, a code from the sequence, the
// family and group labels, "&Ok" storing the material with its default
// purchase unit in one transaction, Esc and "&Cancela" giving it up.

#include "RequisitionFixture.h"
#include "U_Material_Aplicacao_Novo.h"
#include "dbcontrols/DBLookupComboBox.h"

#include <QLabel>

using requisitiontest::inDetail;
using Detail = TF_Detalhe_Solicitacao_Compra2_Novo;

// Qt Test case for the direct-application material dialog. Each test reaches the dialog through
// newMaterial, and init and cleanup open and close the requisition list around every test, so each
// one starts from the list.
class tst_U_Material_Aplicacao_Novo : public QObject {
    Q_OBJECT

    requisitiontest::Base *m_base = nullptr;
    // Gives access to the fixture built in initTestCase. It is only valid between initTestCase and
    // cleanupTestCase.
    requisitiontest::Base &b() { return *m_base; }

    // Opens a new requisition, answers the question with resposta and,
    // when the dialog shows, runs dialogo on it; the requisition's material
    // afterwards.
    QVariant newMaterial(const QString &resposta,
                         const std::function<void(TF_Material_Aplicacao_Novo &)> &dialogo,
                         QString *question = nullptr) {
        // Stays a null QVariant unless the body runs and reads the field, so a dialog that stores
        // nothing leaves the result null.
        QVariant material;
        // inDetail runs the first lambda to open the detail and the second one on the detail it
        // shows. It returns false when no detail appeared.
        bool ok = inDetail([this] { b().shownList()->B_Novo->click(); },
                           [&](Detail &d) {
                               // The answerer exists before the click, so it is already waiting
                               // when the question pops up. resposta names the button it presses.
                               ModalAnswerer answer(resposta);
                               // Without dialogo only the question is answered, which the
                               // declining test needs. With dialogo, the next modal after the
                               // question is taken to be the material dialog.
                               if (dialogo)
                                   answer.then([&](QWidget *modal) {
                                       auto *m = qobject_cast<TF_Material_Aplicacao_Novo *>(modal);
                                       // Throwing stops the test with a clear cause instead of
                                       // running dialogo on another window, such as an error
                                       // message.
                                       if (!m)
                                           throw std::runtime_error("no material dialog");
                                       dialogo(*m);
                                   });
                               d.B_NovoMaterial->click();
                               // Blocks until the chain of answers has run, so the reads below see
                               // the detail after the dialog has closed.
                               answer.waitDone();
                               if (question)
                                   *question = answer.text();
                               // Read from the detail's own query: the code the dialog stored, or
                               // null when nothing was stored.
                               material = d.MainTable->fieldByName("CODIGO_MATERIAL").value();
                               // A detail with no current material must also show no code in the
                               // field, so both views of the outcome have to agree.
                               if (!d.current_material)
                                   QVERIFY(material.isNull());
                           });
        // Returning non-null text makes every caller's isNull or toInt check fail when the detail
        // never opened.
        if (!ok)
            return QStringLiteral("detail not shown");
        return material;
    }
    // The count stays as the scalar's text and is compared as text, so the before and after values
    // need no conversion.
    QString materialCount() { return b().scalar("SELECT count(*) FROM dorva_mat.material"); }

private slots:
    void initTestCase() { m_base = new requisitiontest::Base(); }
    void cleanupTestCase() { delete m_base; }
    // Each test starts from a freshly opened list, which is where B_Novo is clicked.
    void init() { b().openList(); }
    void cleanup() { b().closeList(); }

    // Declining the question must not open the dialog nor add any material row.
    void declinedQuestionCreatesNothing() {
        QString asked;
        const QString before = materialCount();
        QVERIFY(newMaterial("&Não", {}, &asked).isNull());
        QCOMPARE(asked, QString("Deseja criar um novo material ?"));
        QCOMPARE(materialCount(), before);
    }

    void savesWithDefaultUnit() {
        // The code the dialog should show is one past the sequence's last value, read before the
        // dialog draws it.
        const int next = b().scalar("SELECT last_value + 1 FROM dorva_mat.sq_material").toInt();
        QStringList labels;
        const QVariant material = newMaterial("&Sim", [&](TF_Material_Aplicacao_Novo &m) {
            QCOMPARE(m.windowTitle(), QString("Materiais Aplicação Direta"));
            QCOMPARE(m.B_Sair->caption(), QString("&Ok"));
            // The code comes from the sequence and its edit is disabled, so it is never typed.
            QCOMPARE(m.DBEdit1->text().toInt(), next);
            QVERIFY(!m.DBEdit1->isEnabled());
            // The dialog edits the detail form's Q_Material. Fields are set on that query, and the
            // edits are filled to match so the exit handlers read the same codes.
            plat::Query &q = *F_Detalhe_Solicitacao_Compra2_Novo->Q_Material;
            q.fieldByName("NOME").setValue("BOMBA DE ÁGUA 1/2 CV");
            m.DBLookupComboBox1->setKeyValue("UN");
            m.DBEdit2->setText("1");
            q.fieldByName("CODIGO_FAMILIA").setValue(1);
            // The exit handler of the family edit fills the family label for family code 1.
            m.DBEdit2Exit(m.DBEdit2);
            // The group's name is looked up within the family.
            q.fieldByName("CODIGO_GRUPO").setValue(2);
            m.DBEdit3->setText("2");
            m.DBEdit3Exit(m.DBEdit3);
            // After family 1 and group 2 are set, this collects the family label and then the
            // group label.
            labels << m.Label5->text() << m.Label6->text();
            // The group code stays 2 while the family becomes 2, and DBEdit3Exit alone refreshes
            // Label6. The group's name therefore depends on the family and the group together.
            q.fieldByName("CODIGO_FAMILIA").setValue(2);
            m.DBEdit2->setText("2");
            m.DBEdit3Exit(m.DBEdit3);
            labels << m.Label6->text();
            // Activating again (after a search) keeps the row and its code.
            m.FormActivate(&m);
            QCOMPARE(m.DBEdit1->text().toInt(), next);
            // The "&Ok" button stores the material and closes the dialog; newMaterial then reads
            // the code from the detail.
            m.B_Sair->click();
        });
        // Three labels in order: family 1, group 2 within family 1, then group 2 within family 2.
        QCOMPARE(labels, (QStringList{"MATERIAL DE ESCRITÓRIO", "SUPRIMENTOS DE INFORMÁTICA",
                                      "MATERIAL ELÉTRICO"}));
        QCOMPARE(material.toInt(), next);
        // Exactly one row is expected: the material joined to one conversion row, flagged as
        // direct application. It carries the last family and group set (2 and 2), with UN as its
        // default unit.
        QCOMPARE(testdb::rows(b().admin(),
                              "SELECT m.nome, m.aplicacao_direta::text, m.codigo_familia::text,"
                              " m.codigo_grupo::text, c.unidade_medida_conversao,"
                              " c.unidade_default::text"
                              " FROM dorva_mat.material m JOIN dorva_mat.conversao_unidade c"
                              " USING (codigo_material) WHERE m.codigo_material = $1",
                              {QString::number(next)}),
                 (QList<QStringList>{{"BOMBA DE ÁGUA 1/2 CV", "1", "2", "2", "UN", "1"}}));
    }

    void escCancels() {
        const QString before = materialCount();
        // A name is set on the query, then Escape is pressed on a field of the dialog; the count
        // must not change.
        const QVariant material = newMaterial("&Sim", [](TF_Material_Aplicacao_Novo &m) {
            F_Detalhe_Solicitacao_Compra2_Novo->Q_Material->fieldByName("NOME").setValue("NADA");
            QTest::keyClick(m.DBEdit11, Qt::Key_Escape);
        });
        QVERIFY(material.isNull());
        QCOMPARE(materialCount(), before);
    }

    // The same outcome comes from the dialog's SpeedButton1 instead of Escape.
    void cancelCreatesNothing() {
        const QString before = materialCount();
        QVERIFY(newMaterial("&Sim", [](TF_Material_Aplicacao_Novo &m) {
                    F_Detalhe_Solicitacao_Compra2_Novo->Q_Material->fieldByName("NOME").setValue(
                        "X");
                    m.SpeedButton1->click();
                }).isNull());
        QCOMPARE(materialCount(), before);
    }

    void failureLeavesNoHalfMaterial() {
        // A material the database refuses (no family) stores nothing, not
        // even its unit, and the dialog stays open to correct it.
        const QString before = materialCount();
        // Conversion rows are counted as well, because a save that stopped between the two inserts
        // could leave a unit without its material.
        const QString conversionsBefore =
            b().scalar("SELECT count(*) FROM dorva_mat.conversao_unidade");
        QString error;
        const QVariant material = newMaterial("&Sim", [&](TF_Material_Aplicacao_Novo &m) {
            plat::Query &q = *F_Detalhe_Solicitacao_Compra2_Novo->Q_Material;
            q.fieldByName("NOME").setValue("SEM FAMÍLIA");
            m.DBLookupComboBox1->setKeyValue("UN");
            // A nested answerer catches the error window the refused save raises. It records the
            // window's object name and closes it so the click can return.
            ModalAnswerer window([&](QWidget *modal) {
                error = modal->objectName();
                modal->close();
            });
            m.B_Sair->click();
            QVERIFY(window.waitDone());
            // After the refusal the dialog is still open and the query still editing, so the user
            // can correct the material.
            QVERIFY(m.isVisible());
            QVERIFY(q.isEditing());
            // Cancelling afterwards must drop the edits, leaving no pending updates on the query.
            m.SpeedButton1->click();
            QVERIFY(!q.updatesPending());
        });
        QCOMPARE(error, QString("F_Erro"));
        QVERIFY(material.isNull());
        QCOMPARE(materialCount(), before);
        QCOMPARE(b().scalar("SELECT count(*) FROM dorva_mat.conversao_unidade"), conversionsBefore);
        // PQTRANS_IDLE means the host connection is outside any transaction block, so the refused
        // insert did not leave a transaction open.
        QCOMPARE(PQtransactionStatus(b().host()), PQTRANS_IDLE);
    }
};

QTEST_MAIN(tst_U_Material_Aplicacao_Novo)
#include "tst_U_Material_Aplicacao_Novo.moc"

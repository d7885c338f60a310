// The payment preference and bank data of the suppliers of pending orders,
// on a loaded library: the enabling by payment form, the validations and
// the clearing by payment form, the PIX key entry, the bank code, the tab
// switch that saves first, "&Grava" over every tab, the audit entry and
// the update right, against the real test database.

#include "C_PesquisaGlobal2.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "windows/ToolButton.h"

#include <QRadioButton>
#include <QTabBar>
#include <QtTest>
#include <libpq-fe.h>

namespace {

using Dialog = TF_CotacaoCompraDetalheFechamentoDadosBancarios;

// The payment columns of a supplier, in the order the table lists them.
const QString Columns = QStringLiteral(
    "forma_lancamento, codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor,"
    " digito_conta_corrente, tipo_chave, chave_pix");

// Runs what may show a box once the answerer's step is over.
void later(const std::function<void()> &action) {
    // The lambda holds its own copy of action, so the caller's std::function may go out of scope
    // before the zero-delay timer fires. The timer queues the call until control returns to qApp's
    // event loop, so a click that opens a message box or closes the dialog runs outside the
    // answerer's callback.
    QTimer::singleShot(0, qApp, [action] { plat::guarded(qApp, action); });
}

} // namespace

// Each test follows the same steps: it writes supplier rows through the admin() connection, opens
// the dialog modally on one or more orders, and inspects or drives it from ModalAnswerer steps
// while the modal loop runs. Once the dialog has closed, it reads the rows back and compares them.
class tst_U_CotacaoCompraDetalheFechamentoDadosBancarios : public LibrarySuite {
    Q_OBJECT

    // A supplier's payment data set as given ("-" for null).
    void fornecedor(int code, const QStringList &values) {
        // "-" becomes a null QString, so the column is written as null. stored() maps null back to
        // "-", so test data and read-back rows use the same notation.
        QStringList v;
        for (const QString &x : values)
            v << (x == "-" ? QString() : x);
        // $1 is the supplier code and $2 to $9 bind the eight values in Columns order, so values
        // must hold exactly eight entries.
        testdb::exec(admin(),
                     "UPDATE dorva_mat.fornecedor SET (" + Columns +
                         ") = ($2, $3, $4, $5, $6, $7, $8, $9) WHERE codigo_fornecedor = $1",
                     QStringList{QString::number(code)} + v);
    }
    QStringList stored(int code) {
        // QList::value(0) returns an empty list when no row matches, so stored() of an unknown
        // supplier is an empty list.
        const QList<QStringList> r = testdb::rows(
            admin(),
            "SELECT " + Columns + " FROM dorva_mat.fornecedor WHERE codigo_fornecedor = $1",
            {QString::number(code)});
        QStringList v;
        // Null columns come back as "-", so the result can be compared directly with the lists
        // passed to fornecedor().
        for (const QString &x : r.value(0))
            v << (x.isNull() ? "-" : x);
        return v;
    }
    // Shows the dialog on the orders' tabs and runs the steps on it.
    void showOrders(const QStringList &ordens, ModalAnswerer &answer) {
        // m_dialogo is set before showModal() because the answerer's steps run inside the modal
        // loop and reach the dialog only through this pointer. It is cleared once the dialog has
        // closed.
        auto dialogo = plat::makeForm<Dialog>(&plat::Application::instance());
        m_dialogo = dialogo.get();
        dialogo->setOrders(ordens);
        dialogo->showModal();
        // waitDone() checks that every queued answerer step ran, so a dialog that closed early or
        // a box that never appeared fails here.
        QVERIFY(answer.waitDone());
        m_dialogo = nullptr;
    }
    // This dereferences m_dialogo, so it may only be called from answerer steps while the dialog
    // is shown.
    plat::Query &record() { return *m_dialogo->Qr_FornecedorDadosBancario; }
    // This writes through the dataset field rather than the widget, so key filtering in the edit
    // controls is bypassed. "-" stores a null.
    void field(const char *nome, const QString &valor) {
        record().fieldByName(nome).setAsString(valor == "-" ? QString() : valor);
    }

    Dialog *m_dialogo = nullptr;

private slots:
    // What each payment form enables, as the dialog opens on it.
    void enabling_data() {
        // Each row gives the supplier's stored payment data and whether the PIX type, the PIX key
        // and the deposit fields should be enabled.
        QTest::addColumn<QStringList>("data");
        QTest::addColumn<bool>("pix");
        QTest::addColumn<bool>("chave");
        QTest::addColumn<bool>("deposit");
        QTest::newRow("none") << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << false
                              << false << false;
        QTest::newRow("deposit") << QStringList{"D", "001", "1", "2", "3", "4", "-", "-"} << false
                                 << false << true;
        QTest::newRow("boleto") << QStringList{"B", "237", "-", "-", "-", "-", "-", "-"} << false
                                << false << false;
        QTest::newRow("PIX") << QStringList{"P", "-", "-", "-", "-", "-", "02", "a@b.example"}
                             << true << true << false;
    }
    void enabling() {
        QFETCH(QStringList, data);
        QFETCH(bool, pix);
        QFETCH(bool, chave);
        QFETCH(bool, deposit);
        fornecedor(1002, data);
        // The slots hold, in order: PIX type group, PIX key memo, agency and account digit both
        // enabled, bank edit and its button both enabled, and the dialog's changed flag.
        bool seen[6] = {};
        QString forma;
        ModalAnswerer answer([&](QWidget *) {
            Dialog &d = *m_dialogo;
            seen[0] = d.DBRG_TipoChavePix->isEnabled();
            seen[1] = d.DBM_ChavePix->isEnabled();
            seen[2] = d.DBE_Agencia->isEnabled() && d.DBE_DigitoConta->isEnabled();
            seen[3] = d.DBE_Banco->isEnabled() && d.SB_Banco->isEnabled();
            // Opening on stored data must not mark the record as changed.
            seen[4] = d.changed();
            forma = d.DBRG_FormaLancamento->value();
            // Saving it unchanged succeeds.
            later([&d] { d.SpB_Gravar->click(); });
        });
        // In these tests, order 2026/4 shows supplier 1002.
        showOrders({"2026/4"}, answer);
        QCOMPARE(seen[0], pix);
        QCOMPARE(seen[1], chave);
        QCOMPARE(seen[2], deposit);
        // The bank edit and its search button are enabled for every payment form, including none.
        QVERIFY(seen[3]);
        QVERIFY(!seen[4]);
        // A null stored form must show as no selection, so the expected value is a null QString
        // rather than "-".
        QCOMPARE(forma, data[0] == "-" ? QString() : data[0]);
        // The unchanged save must leave the row exactly as written, nulls included.
        QCOMPARE(stored(1002), data);
    }

    // Saving by payment form: what is required, in which order, and what
    // is cleared; values are stored trimmed.
    void validation_data() {
        QTest::addColumn<QStringList>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("expected");
        // validation() writes this deposit row before every test row, so each refused save is
        // expected to leave it untouched.
        const QStringList old = {"D", "001", "1234", "5", "56789", "0", "-", "-"};
        QTest::newRow("boleto without bank")
            << QStringList{"B", "-", "1234", "5", "56789", "0", "-", "-"}
            << "Atenção! É obrigatório informar o Banco! Por favor, verifique!!" << old;
        // A boleto keeps only its bank. The agency, account, PIX type and key are cleared even
        // though they were typed.
        QTest::newRow("boleto clears the rest")
            << QStringList{"B", "237", "1234", "5", "56789", "0", "02", "x@y"} << ""
            << QStringList{"B", "237", "-", "-", "-", "-", "-", "-"};
        // An agency of only spaces counts as missing, because values are trimmed before the check.
        QTest::newRow("deposit without agency")
            << QStringList{"D", "001", "  ", "5", "56789", "0", "-", "-"}
            << "Atenção! É obrigatório informar a Agência! Por favor, verifique!!" << old;
        QTest::newRow("deposit without agency digit")
            << QStringList{"D", "001", "1234", "-", "56789", "0", "-", "-"}
            << "Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!" << old;
        QTest::newRow("deposit without account")
            << QStringList{"D", "001", "1234", "5", "-", "-", "-", "-"}
            << "Atenção! É obrigatório informar a Conta! Por favor, verifique!!" << old;
        QTest::newRow("deposit without account digit")
            << QStringList{"D", "001", "1234", "5", "56789", "-", "-", "-"}
            << "Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!" << old;
        // " 4321 " and "98765 " are stored trimmed, and the PIX fields are cleared for a deposit.
        QTest::newRow("deposit trimmed, PIX cleared")
            << QStringList{"D", "341", " 4321 ", "1", "98765 ", "2", "02", "x@y"} << ""
            << QStringList{"D", "341", "4321", "1", "98765", "2", "-", "-"};
        // For PIX the type is checked before the key. The agency and account typed here do not
        // cause an error on their own.
        QTest::newRow("PIX without type")
            << QStringList{"P", "-", "1234", "5", "56789", "0", "-", "-"}
            << "Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!" << old;
        QTest::newRow("PIX without key")
            << QStringList{"P", "-", "1234", "5", "56789", "0", "04", "-"}
            << "Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!" << old;
        QTest::newRow("e-mail without at sign")
            << QStringList{"P", "-", "-", "-", "-", "-", "02", "financeiro.example"}
            << "Padrão tipo chave E-mail está incorreto! Por favor, verifique!" << old;
        // PIX keeps the bank code but clears the agency and account.
        QTest::newRow("e-mail, the bank stays")
            << QStringList{"P", "001", "1234", "5", "56789", "0", "02", "fin@rolpar.example"} << ""
            << QStringList{"P", "001", "-", "-", "-", "-", "02", "fin@rolpar.example"};
        // The row names come from the key length, for example "tax number of 11" and "tax number
        // of 14". Keys of exactly 11 or 14 digits are accepted.
        for (const char *ok : {"12345678901", "12345678000195"})
            QTest::newRow(qPrintable(QString("tax number of %1").arg(strlen(ok))))
                << QStringList{"P", "-", "-", "-", "-", "-", "03", ok} << ""
                << QStringList{"P", "-", "-", "-", "-", "-", "03", ok};
        // Lengths of 10 and 12 digits are refused.
        for (const char *ruim : {"1234567890", "123456789012"})
            QTest::newRow(qPrintable(QString("tax number of %1").arg(strlen(ruim))))
                << QStringList{"P", "-", "-", "-", "-", "-", "03", ruim}
                << "Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!" << old;
        // A phone key is accepted at 14 characters: "+55" followed by 11 digits. At 13 characters,
        // or without the leading "+55" even at 14, it is refused.
        QTest::newRow("phone of 14")
            << QStringList{"P", "-", "-", "-", "-", "-", "01", "+5541999998888"} << ""
            << QStringList{"P", "-", "-", "-", "-", "-", "01", "+5541999998888"};
        const QString telefone = "Padrão tipo chave Telefone está incorreto! Por favor, verifique!";
        QTest::newRow("phone of 13")
            << QStringList{"P", "-", "-", "-", "-", "-", "01", "+554199999888"} << telefone << old;
        QTest::newRow("phone without prefix")
            << QStringList{"P", "-", "-", "-", "-", "-", "01", "00041999998888"} << telefone << old;
        QTest::newRow("random key")
            << QStringList{"P", "-", "-", "-", "-", "-", "04", "7d9f-aa"} << ""
            << QStringList{"P", "-", "-", "-", "-", "-", "04", "7d9f-aa"};
    }
    void validation() {
        QFETCH(QStringList, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, expected);
        fornecedor(1002, {"D", "001", "1234", "5", "56789", "0", "-", "-"});
        // The field names follow the Columns order, so campos[i] pairs with digitado[i].
        const char *campos[] = {"FORMA_LANCAMENTO",
                                "CODIGO_BANCO",
                                "CODIGO_AGENCIA",
                                "DIGITO_AGENCIA",
                                "CONTA_CORRENTE_FORNECEDOR",
                                "DIGITO_CONTA_CORRENTE",
                                "TIPO_CHAVE",
                                "CHAVE_PIX"};
        ModalAnswerer answer([&](QWidget *) {
            // All eight values are set before the save, so one row can test both the missing field
            // and what gets cleared.
            for (int i = 0; i < 8; ++i)
                field(campos[i], digitado[i]);
            later([this] { m_dialogo->SpB_Gravar->click(); });
        });
        bool emEdicao = false;
        // When an error is expected, step 1 answers the error box with "OK". Step 2 then records
        // whether the record is still editing and leaves without saving.
        if (!mensagem.isEmpty()) {
            answer.then("OK");
            answer.then([&](QWidget *) {
                emEdicao = record().isEditing();
                later([this] { m_dialogo->B_Sair->click(); });
            });
        }
        showOrders({"2026/4"}, answer);
        if (!mensagem.isEmpty()) {
            // Index 1 is the box answered by the second step. Its text identifies which check
            // refused the save.
            QCOMPARE(answer.text(1), mensagem);
            QCOMPARE(answer.type(1), QString("Error"));
            // A refusal must leave the record in edit mode, so what was typed stays on screen.
            // Leaving through B_Sair therefore discards it and the stored row stays as the old
            // one.
            QVERIFY(emEdicao);
        }
        QCOMPARE(stored(1002), expected);
    }

    // The PIX key as typed: digits only for a phone or a tax number, and
    // the phone's "+55" in front of its first digit.
    void pixKey_data() {
        // type is the button index in the PIX type group, not the stored code: in these rows 0 is
        // phone, 1 is e-mail and 2 is tax number.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("chave");
        // The letter and the dash are dropped and "+55" is put in front. "41x9-99998888" keeps the
        // digits 41999998888, giving "+5541999998888".
        QTest::newRow("phone") << 0 << "41x9-99998888"
                               << "+5541999998888";
        // Thirteen digits are typed but only eleven are kept after "+55". The trailing "77" is
        // ignored, so the key stops at 14 characters.
        QTest::newRow("phone, 14 at most") << 0 << "4199999888877"
                                           << "+5541999998888";
        // The dots and the dash are dropped, leaving the 11 digits.
        QTest::newRow("tax number") << 2 << "123.456.789-01"
                                    << "12345678901";
        // An e-mail key is kept exactly as typed.
        QTest::newRow("e-mail") << 1 << "a@b.example"
                                << "a@b.example";
    }
    void pixKey() {
        QFETCH(int, type);
        QFETCH(QString, teclas);
        QFETCH(QString, chave);
        fornecedor(1002, {"-", "-", "-", "-", "-", "-", "-", "-"});
        QString typed;
        ModalAnswerer answer([&](QWidget *) {
            Dialog &d = *m_dialogo;
            // Button 2 of the payment form group selects PIX, which enables the type group and the
            // key memo before typing.
            d.DBRG_FormaLancamento->button(2)->click();
            d.DBRG_TipoChavePix->button(type)->click();
            QTest::keyClicks(d.DBM_ChavePix, teclas);
            typed = d.DBM_ChavePix->toPlainText();
            // The dialog is left without saving, so only the on-screen filtering is tested.
            later([&d] { d.B_Sair->click(); });
        });
        showOrders({"2026/4"}, answer);
        QCOMPARE(typed, chave);
    }

    // Switching from PIX to deposit deselects the key type and enables the
    // deposit fields.
    void pixForDeposit() {
        fornecedor(1002, {"P", "-", "-", "-", "-", "-", "02", "a@b.example"});
        bool emptyType = false, branch = false, changed = false;
        ModalAnswerer answer([&](QWidget *) {
            Dialog &d = *m_dialogo;
            // Button 0 selects deposit.
            d.DBRG_FormaLancamento->button(0)->click();
            // An itemIndex of -1 means no PIX type is selected any more.
            emptyType = d.DBRG_TipoChavePix->itemIndex() == -1 && !d.DBM_ChavePix->isEnabled();
            branch = d.DBE_Agencia->isEnabled();
            changed = d.changed();
            // Deposit needs all five bank fields, so they are filled through the record before
            // saving.
            for (auto [nome, valor] : {std::pair{"CODIGO_BANCO", "104"},
                                       {"CODIGO_AGENCIA", "10"},
                                       {"DIGITO_AGENCIA", "1"},
                                       {"CONTA_CORRENTE_FORNECEDOR", "20"},
                                       {"DIGITO_CONTA_CORRENTE", "2"}})
                field(nome, valor);
            later([&d] { d.SpB_Gravar->click(); });
        });
        showOrders({"2026/4"}, answer);
        QVERIFY(emptyType);
        QVERIFY(branch);
        QVERIFY(changed);
        // After the save, the PIX type and key of 1002 are null and the deposit data is stored.
        QCOMPARE(stored(1002), (QStringList{"D", "104", "10", "1", "20", "2", "-", "-"}));
    }

    // The bank code leaves the field only naming a bank.
    void bank_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("encontrado");
        QTest::addColumn<QString>("nome");
        // A found code shows the bank's name without a box. "999" and "AB1" raise a box, while "0"
        // passes without a box and leaves the name empty.
        QTest::newRow("a bank") << "237" << true << "Banco Bradesco S.A.";
        QTest::newRow("no bank") << "999" << false << "";
        QTest::newRow("no number") << "AB1" << false << "";
        QTest::newRow("zero") << "0" << true << "";
    }
    void bank() {
        QFETCH(QString, code);
        QFETCH(bool, encontrado);
        QFETCH(QString, nome);
        fornecedor(1002, {"D", "001", "1", "2", "3", "4", "-", "-"});
        QString shown;
        bool focus = false;
        // This captures the bank description shown and whether focus is still on the bank edit.
        auto le = [&] {
            shown = m_dialogo->DBT_DescricaoBanco->text();
            focus = m_dialogo->focusWidget() == m_dialogo->DBE_Banco;
        };
        ModalAnswerer answer([&](QWidget *) {
            Dialog &d = *m_dialogo;
            // selectAll() makes the typed code replace the stored "001" instead of being appended
            // to it.
            d.DBE_Banco->setFocus();
            d.DBE_Banco->selectAll();
            QTest::keyClicks(d.DBE_Banco, code);
            // Moving focus to the agency runs the bank edit's exit check. That check either fills
            // the name or raises the box and keeps focus on the bank edit.
            later([&d] { d.DBE_Agencia->setFocus(); });
            // With no box expected, the state is read one event-loop turn later, once the exit
            // check has run.
            if (encontrado)
                later([&, this] {
                    le();
                    m_dialogo->B_Sair->click();
                });
        });
        if (!encontrado) {
            answer.then("OK");
            answer.then([&](QWidget *) {
                le();
                later([this] { m_dialogo->B_Sair->click(); });
            });
        }
        showOrders({"2026/4"}, answer);
        if (!encontrado)
            QCOMPARE(answer.text(1),
                     QString("Atenção! Banco não cadastrado! Por favor, verifique!!"));
        QCOMPARE(shown, nome);
        // Focus stays on the bank edit only when the code is refused.
        QCOMPARE(focus, !encontrado);
    }

    // F3 in the bank code searches the banks.
    void searchBank() {
        fornecedor(1002, {"B", "001", "-", "-", "-", "-", "-", "-"});
        QString nome;
        ModalAnswerer answer([&](QWidget *) {
            m_dialogo->DBE_Banco->setFocus();
            // F3 is posted after setFocus() so the search form opens as the answerer's next modal
            // step.
            later([this] { QTest::keyClick(m_dialogo->DBE_Banco, Qt::Key_F3); });
        });
        answer.then([](QWidget *) {
            // The search form's query is moved to the row whose "Código" is 341, and OK picks that
            // row.
            QVERIFY(F_PesquisaGlobal2->Query->locate("Código", "341"));
            F_PesquisaGlobal2->B_OK->click();
        });
        // This third step runs after the search form closes, when the description already shows
        // the chosen bank.
        answer.then([&](QWidget *) {
            nome = m_dialogo->DBT_DescricaoBanco->text();
            later([this] { m_dialogo->SpB_Gravar->click(); });
        });
        showOrders({"2026/4"}, answer);
        QCOMPARE(nome, QString("Itaú Unibanco S.A."));
        // The chosen code is saved as the supplier's bank.
        QCOMPARE(stored(1002).value(1), QString("341"));
    }

    // A change on one tab is saved before another tab shows; a refusal
    // keeps the tab with what was typed.
    void tabChange() {
        // With orders 2026/2 and 2026/4, tab 0 shows supplier 1001 and tab 1 shows supplier 1002.
        fornecedor(1001, {"D", "001", "1234", "5", "56789", "0", "-", "-"});
        fornecedor(1002, {"-", "-", "-", "-", "-", "-", "-", "-"});
        int tabAfterRefusal = -1;
        QString branchAfterRefusal, shownSupplier;
        ModalAnswerer answer([&](QWidget *) {
            Dialog &d = *m_dialogo;
            d.DBE_Agencia->setFocus();
            d.DBE_Agencia->selectAll();
            // Delete clears the selected agency. Moving focus to the digit edit commits that empty
            // value to the record before the tab switch tries to save.
            QTest::keyClick(d.DBE_Agencia, Qt::Key_Delete);
            d.DBE_DigitoAgencia->setFocus();
            later([&d] { d.TabOCFornecedor->setCurrentIndex(1); });
        });
        answer.then("OK");
        answer.then([&](QWidget *) {
            Dialog &d = *m_dialogo;
            tabAfterRefusal = d.TabOCFornecedor->currentIndex();
            // "|E" means the agency is still empty and the record is still editing after the
            // refusal.
            branchAfterRefusal = d.DBE_Agencia->text() + "|" + (record().isEditing() ? "E" : "B");
            d.DBE_Agencia->setFocus();
            // Typing into the now-empty agency gives "9999". The second tab switch then saves tab
            // 0 and is allowed.
            QTest::keyClicks(d.DBE_Agencia, "9999");
            d.DBE_DigitoAgencia->setFocus();
            d.TabOCFornecedor->setCurrentIndex(1);
            // The name label shows the code and the name separated by three spaces.
            shownSupplier = d.DBT_NomeFornecedor->text();
            later([&d] { d.B_Sair->click(); });
        });
        showOrders({"2026/2", "2026/4"}, answer);
        QCOMPARE(answer.text(1),
                 QString("Atenção! É obrigatório informar a Agência! Por favor, verifique!!"));
        QCOMPARE(tabAfterRefusal, 0);
        QCOMPARE(branchAfterRefusal, QString("|E"));
        QCOMPARE(shownSupplier, QString("1002   Rolamentos Paraná Comércio Ltda"));
        // Supplier 1001's agency is 9999 in the database, which shows tab 0 was saved before tab 1
        // appeared.
        QCOMPARE(stored(1001).value(2), QString("9999"));
    }

    // "&Grava" saves every tab, so another tab's incomplete supplier stops
    // it there; the same supplier on two tabs is written twice, with one
    // audit entry of what changed, written even with the audit log off.
    void savesEveryTab() {
        fornecedor(1001, {"D", "001", "1234", "5", "56789", "0", "-", "-"});
        fornecedor(1002, {"D", "-", "-", "-", "-", "-", "-", "-"});
        // The log is emptied so the final comparison sees only this test's entries.
        testdb::exec(admin(), "DELETE FROM dorva.log_dorva");
        testdb::exec(admin(), "UPDATE dorva.config_dorva SET ativa_log_auditoria = 1");
        // The guard's destructor sets the flag back to 0 when the test function returns, including
        // an early return from a failed QCOMPARE.
        struct LogOn {
            PGconn *c;
            ~LogOn() { testdb::exec(c, "UPDATE dorva.config_dorva SET ativa_log_auditoria = 0"); }
        } religa{admin()};
        int refusalTab = -1;
        ModalAnswerer answer([&](QWidget *) {
            // Only tab 0's bank is changed, from "001" to "237".
            field("CODIGO_BANCO", "237");
            later([this] { m_dialogo->SpB_Gravar->click(); });
        });
        answer.then("OK");
        answer.then([&](QWidget *) {
            refusalTab = m_dialogo->TabOCFornecedor->currentIndex();
            later([this] { m_dialogo->B_Sair->click(); });
        });
        showOrders({"2026/2", "2026/3", "2026/4"}, answer);
        QCOMPARE(answer.text(1),
                 QString("Atenção! É obrigatório informar o Banco! Por favor, verifique!!"));
        // The refusal comes from tab 2, whose supplier 1002 is a deposit without a bank, and the
        // dialog is left showing that tab.
        QCOMPARE(refusalTab, 2);
        // Supplier 1001 keeps its new bank even though a later tab refused, so tabs saved before
        // the refusal are not undone.
        QCOMPARE(stored(1001).value(1), QString("237"));
        // Exactly one entry is expected, naming only the field that changed with its old and new
        // values.
        QCOMPARE(testdb::rows(admin(), "SELECT form, action, observacao FROM dorva.log_dorva"),
                 (QList<QStringList>{
                     {"F_CotacaoCompraDetalheFechamentoDadosBancarios", "UPDATE",
                      "Fornecedor 1001 - dados de pagamento alterados: CODIGO_BANCO: '001' -> "
                      "'237'"}}));
    }

    // Without the update right nothing can be changed, on the screen or on
    // the server.
    void withoutRightToChange() {
        fornecedor(1002, {"B", "001", "-", "-", "-", "-", "-", "-"});
        // The update right is removed for the user COMPRADOR. It is restored before any check
        // runs, so a failing check cannot leave it removed for later tests.
        testdb::exec(admin(),
                     "UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
        bool podeDigitar = true;
        ModalAnswerer answer([&](QWidget *) {
            // canEdit() reports whether the bank edit accepts typing without the test actually
            // typing.
            podeDigitar = m_dialogo->DBE_Banco->canEdit();
            // Gravar is still clicked. Since no answerer step follows, the click is expected to
            // close the dialog without raising a box, and the stored row must keep "001".
            later([this] { m_dialogo->SpB_Gravar->click(); });
        });
        showOrders({"2026/4"}, answer);
        const QString refusal = [this] {
            // This runs the same update directly on the library's own connection to show the
            // server also refuses it. SQLSTATE 42501 is PostgreSQL's insufficient_privilege.
            PGresult *r = PQexec(m_lib->hostConnection(),
                                 "UPDATE dorva_mat.fornecedor SET codigo_banco = '237'"
                                 " WHERE codigo_fornecedor = 1002");
            // PQresultErrorField returns null on success, and fromLatin1 turns that into an empty
            // string, so a successful update fails the comparison rather than crashing.
            const QString state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            PQclear(r);
            return state;
        }();
        testdb::exec(admin(),
                     "UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
        QVERIFY(!podeDigitar);
        QCOMPARE(refusal, QString("42501"));
        QCOMPARE(stored(1002).value(1), QString("001"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, calling each _data
// function before its test.
QTEST_MAIN(tst_U_CotacaoCompraDetalheFechamentoDadosBancarios)
#include "tst_U_CotacaoCompraDetalheFechamentoDadosBancarios.moc"

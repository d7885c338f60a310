// The requisition's save rules without windows or database: for each rule
// the inputs it passes on and the message it refuses with, and the values
// the approval and the cost-object rules leave on the record.

#include "RequisitionSaveRules.h"

#include <QtTest>
#include <functional>

using saverules::Verdict;

// std::function must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(std::function<Verdict()>)

class tst_RequisitionSaveRules : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a call to one rule with the verdict it must give. An empty message means the
    // rule passes, and information is that verdict's flag.
    void refusals_data() {
        QTest::addColumn<std::function<Verdict()>>("rule");
        QTest::addColumn<QString>("message"); // empty: the rule passes
        // Only the missing stock row in the warehouse is expected to carry information = true.
        // Every other refusal here has false.
        QTest::addColumn<bool>("information");

        using namespace saverules;
        const QString noCompany =
            QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!");
        QTest::newRow("company allowed")
            << std::function<Verdict()>([] { return companyPermission(1); }) << QString() << false;
        QTest::newRow("company refused")
            << std::function<Verdict()>([] { return companyPermission(0); }) << noCompany << false;

        const QString ledger = QStringLiteral(
            "Usuário não tem permissão para alterar a Conta Contábil desta solicitação!");
        const QString commitment =
            QStringLiteral("Usuário não tem permissão para alterar o Empenho desta solicitação!");
        // A new requisition passes even with the account changed and no right.
        QTest::newRow("account set on a new requisition")
            << std::function<Verdict()>([] { return accountChange(true, true, false, true); })
            << QString() << false;
        QTest::newRow("account unchanged")
            << std::function<Verdict()>([] { return accountChange(false, false, false, true); })
            << QString() << false;
        QTest::newRow("account changed with the right")
            << std::function<Verdict()>([] { return accountChange(false, true, true, true); })
            << QString() << false;
        QTest::newRow("ledger account changed without the right")
            << std::function<Verdict()>([] { return accountChange(false, true, false, true); })
            << ledger << false;
        // The fourth argument picks the message: true gives the ledger-account text and false the
        // commitment text, with the other inputs the same.
        QTest::newRow("commitment changed without the right")
            << std::function<Verdict()>([] { return accountChange(false, true, false, false); })
            << commitment << false;

        // Codes as the messages write them: whole numbers without decimals.
        QTest::newRow("warehouse of the company with an active stock row")
            << std::function<Verdict()>([] { return saverules::warehouse(true, 1, 101, 1, 1); })
            << QString() << false;
        QTest::newRow("warehouse not the company's")
            << std::function<Verdict()>([] { return saverules::warehouse(false, 0, 101, 1, 3); })
            << QStringLiteral("ATENÇÃO: O almoxarifado 3 não pertence a empresa 1, ou não "
                              "pertence ao material 101! Por favor, verifique! ")
            << false;
        // A warehouse of the company whose stock row is switched off gets its own message. The
        // ten-digit material code is written in full.
        QTest::newRow("stock row switched off")
            << std::function<Verdict()>(
                   [] { return saverules::warehouse(true, 0, 1234567890, 1, 12); })
            << QStringLiteral("Operação não permitida! Almoxarifado 12 desativado para o Material "
                              "1234567890! Verifique o cadastro de Materiais!")
            << false;

        QTest::newRow("material free")
            << std::function<Verdict()>([] { return blockedMaterial(false); }) << QString()
            << false;
        QTest::newRow("material blocked")
            << std::function<Verdict()>([] { return blockedMaterial(true); })
            << QStringLiteral("Não é possível realizar esta operação com um material bloqueado !")
            << false;

        const QString warehouse =
            QStringLiteral("Material não pertence ao almoxarifado informado, verifique!");
        QTest::newRow("no write-off: warehouse not checked")
            << std::function<Verdict()>([] { return materialInWarehouse(false, false); })
            << QString() << false;
        QTest::newRow("stock row in the warehouse")
            << std::function<Verdict()>([] { return materialInWarehouse(true, true); }) << QString()
            << false;
        // This refusal is the one marked as information.
        QTest::newRow("no stock row in the warehouse")
            << std::function<Verdict()>([] { return materialInWarehouse(true, false); })
            << warehouse << true;

        QTest::newRow("default unit")
            << std::function<Verdict()>([] { return defaultUnit(true); }) << QString() << false;
        QTest::newRow("no default unit")
            << std::function<Verdict()>([] { return defaultUnit(false); })
            << QStringLiteral("ATENÇÃO: Este material não possui uma unidade conversão default !")
            << false;

        const QString notReleased =
            QStringLiteral("ATENÇÃO: Este material não está liberado para compra.\nPor favor "
                           "entre em contato com o Departamento de Compras.");
        const QString identification =
            QStringLiteral("ATENÇÃO: De acordo com a identificação deste material, ele não está "
                           "liberado para compra ! ");
        QTest::newRow("released") << std::function<Verdict()>([] {
            return releasedForPurchase(true, false, 1);
        }) << QString() << false;
        // With no identification row, the result is the general not-released text, even though the
        // third argument is 0.
        QTest::newRow("no identification row")
            << std::function<Verdict()>([] { return releasedForPurchase(false, true, 0); })
            << notReleased << false;
        QTest::newRow("no release date")
            << std::function<Verdict()>([] { return releasedForPurchase(true, true, 1); })
            << notReleased << false;
        // Only with a row and a release date does a 0 in the third argument give the
        // identification message.
        QTest::newRow("identification does not buy")
            << std::function<Verdict()>([] { return releasedForPurchase(true, false, 0); })
            << identification << false;

        QTest::newRow("group active") << std::function<Verdict()>([] {
            return activeGroup({true, 1, "12", "ELETRICOS", "3", "CABOS"});
        }) << QString() << false;
        // A missing group row passes, whatever the other fields hold.
        QTest::newRow("no group row") << std::function<Verdict()>([] {
            return activeGroup({false, 0, {}, {}, {}, {}});
        }) << QString() << false;
        // The inactive group's message lists the family and group codes with their names in the
        // order passed.
        QTest::newRow("group inactive")
            << std::function<Verdict()>([] {
                   return activeGroup({true, 0, "12", "ELETRICOS", "3", "CABOS"});
               })
            << QStringLiteral("Não será possível comprar este material, pois o grupo do mesmo "
                              "está desativado! \n(FAMILIA = 12 - ELETRICOS; GRUPO = 3 - CABOS)")
            << false;

        const QString userCost = QStringLiteral(
            "ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!");
        QTest::newRow("user's cost object found")
            << std::function<Verdict()>([] { return userCostObject(false); }) << QString() << false;
        // The argument is true when the user has no cost object, and the rule then refuses.
        QTest::newRow("user without cost object")
            << std::function<Verdict()>([] { return userCostObject(true); }) << userCost << false;

        QTest::newRow("cost object of the user")
            << std::function<Verdict()>([] { return costObjectOfUser(true); }) << QString()
            << false;
        QTest::newRow("cost object not the user's")
            << std::function<Verdict()>([] { return costObjectOfUser(false); })
            << QStringLiteral("ATENÇÃO: O usuário corrente não tem permissão para utilizar o "
                              "objeto custo informado !")
            << false;

        const QString zero = QStringLiteral("A quantidade deve ser maior ZERO !");
        // Any quantity above zero passes, fractions included. Zero and negative values get the
        // same message.
        QTest::newRow("quantity with decimals")
            << std::function<Verdict()>([] { return quantity(0.25); }) << QString() << false;
        QTest::newRow("quantity zero")
            << std::function<Verdict()>([] { return quantity(0); }) << zero << false;
        QTest::newRow("quantity negative")
            << std::function<Verdict()>([] { return quantity(-3); }) << zero << false;

        QTest::newRow("cost object in the apportionment table")
            << std::function<Verdict()>([] { return costObjectOfAccount(true); }) << QString()
            << false;
        QTest::newRow("cost object outside the apportionment table")
            << std::function<Verdict()>([] { return costObjectOfAccount(false); })
            << QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                              "Tabela de Rateio! ")
            << false;

        QTest::newRow("account valid")
            << std::function<Verdict()>([] { return validAccount(true); }) << QString() << false;
        QTest::newRow("account invalid")
            << std::function<Verdict()>([] { return validAccount(false); })
            << QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível "
                              "no Módulo Financeiro! É necessário configurá-la no cadastro de "
                              "Plano de Contas! ")
            << false;
    }

    // has_value is compared before the message and flag are read, so a passing rule is never
    // dereferenced.
    void refusals() {
        QFETCH(std::function<Verdict()>, rule);
        QFETCH(QString, message);
        QFETCH(bool, information);
        const Verdict verdict = rule();
        QCOMPARE(verdict.has_value(), !message.isEmpty());
        if (verdict) {
            QCOMPARE(verdict->message, message);
            QCOMPARE(verdict->information, information);
        }
    }

    // The server's clock at a quarter past ten; the record keeps the day.
    void approval_data() {
        // An empty approved means a record not yet approved. confirms is the confirmation setting
        // as a number.
        QTest::addColumn<QString>("approved");
        QTest::addColumn<double>("confirms");
        QTest::addColumn<QString>("written"); // empty: the record is left as it is
        QTest::addColumn<bool>("dated");

        // The first row writes "S" and dates it at midnight of the clock's day.
        QTest::newRow("identification without confirmation") << QString() << 0.0 << "S" << true;
        // Setting 1 writes "P", pending, with no date.
        QTest::newRow("identification with confirmation") << QString() << 1.0 << "P" << false;
        // Any other setting leaves the record untouched.
        QTest::newRow("other confirmation setting") << QString() << 2.0 << QString() << false;
        // A record that already holds "S" or "P" is never rewritten, whatever the setting.
        QTest::newRow("already approved") << "S" << 0.0 << QString() << false;
        QTest::newRow("already pending") << "P" << 0.0 << QString() << false;
    }

    void approval() {
        QFETCH(QString, approved);
        QFETCH(double, confirms);
        QFETCH(QString, written);
        QFETCH(bool, dated);
        // 10:15:42 on 2026-03-09 is expected to come back as 2026-03-09 00:00, so the time is
        // dropped and the date kept.
        const QDateTime now(QDate(2026, 3, 9), QTime(10, 15, 42));
        const auto result = saverules::approval(approved, confirms, now);
        // No result means nothing is written. A result must carry a non-empty approval.
        QCOMPARE(result.has_value(), !written.isEmpty());
        if (!result)
            return;
        QCOMPARE(result->approved, written);
        QCOMPARE(result->approvalDate.has_value(), dated);
        if (dated)
            QCOMPARE(*result->approvalDate, QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    }

    // The same inputs feed three separate predicates, and each row checks all three.
    void costObject_data() {
        QTest::addColumn<bool>("accountFound");
        QTest::addColumn<double>("costCentre");
        QTest::addColumn<double>("takesCostObject");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("needsUsers");
        QTest::addColumn<bool>("checksTable");
        QTest::addColumn<bool>("keeps");

        // A found account with a cost centre and no cost object on the record is the only row
        // where user cost objects are needed.
        QTest::newRow("cost centre, none on the record")
            << true << 1.0 << 1.0 << true << true << true << true;
        // With a cost object already on the record, neither the user list nor the table is
        // consulted, but the record's cost object is kept.
        QTest::newRow("cost centre, record has one")
            << true << 1.0 << 0.0 << false << false << false << true;
        // A takesCostObject of 2 counts as taking one, like 1. Without a cost centre the cost
        // object is not kept.
        QTest::newRow("no cost centre") << true << 0.0 << 2.0 << true << false << true << false;
        // An account that was not found makes all three predicates false.
        QTest::newRow("account not found")
            << false << 0.0 << 0.0 << true << false << false << false;
    }

    void costObject() {
        QFETCH(bool, accountFound);
        QFETCH(double, costCentre);
        QFETCH(double, takesCostObject);
        QFETCH(bool, missing);
        QFETCH(bool, needsUsers);
        QFETCH(bool, checksTable);
        QFETCH(bool, keeps);
        QCOMPARE(saverules::needsUserCostObject(accountFound, costCentre, missing), needsUsers);
        QCOMPARE(saverules::accountTakesCostObject(accountFound, takesCostObject), checksTable);
        QCOMPARE(saverules::keepsCostObject(accountFound, costCentre), keeps);
    }

    void pendingQuestion_data() {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<double>("requisitions");
        QTest::addColumn<double>("orders");
        QTest::addColumn<bool>("asks");

        // A question is asked only for a new record with something pending.
        QTest::newRow("new, nothing pending") << true << 0.0 << 0.0 << false;
        QTest::newRow("new, requisitions pending") << true << 2.0 << 0.0 << true;
        QTest::newRow("new, orders pending") << true << 0.0 << 1.0 << true;
        // A stored record is never asked, even with both amounts pending.
        QTest::newRow("stored, both pending") << false << 2.0 << 1.0 << false;
    }

    void pendingQuestion() {
        QFETCH(bool, inserting);
        QFETCH(double, requisitions);
        QFETCH(double, orders);
        QFETCH(bool, asks);
        const auto question = saverules::pendingQuestion(inserting, requisitions, orders);
        QCOMPARE(question.has_value(), asks);
        if (question)
            QCOMPARE(*question,
                     QStringLiteral("Já existem Solicitações de Compra/Ordens de Compra pendentes "
                                    "deste material. Realmente deseja continuar? "));
    }
};

// The rules need no windows, so a core application is enough.
QTEST_GUILESS_MAIN(tst_RequisitionSaveRules)
#include "tst_RequisitionSaveRules.moc"

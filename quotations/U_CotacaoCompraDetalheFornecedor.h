#pragma once

#include "C_DetailGrid2.h"

class TF_CotacaoCompraDetalhe;

namespace plat {
class DBEdit;
class DBText;
class DataSource;
class Translator;
} // namespace plat

namespace sheet {
class SupplierColumn;
}

// "Detalhes Participante": a participant supplier's contact data, opened
// from the supplier's name in its column of the quotation. Telephone, fax,
// e-mail and vendor can be typed; "Grava" writes them to the supplier's
// entity and to the entity's roles that carry them (ParticipantContacts),
// all in one transaction. Closing without "Grava" drops what was typed and
// asks nothing.
class TF_CotacaoCompraDetalheFornecedor : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFornecedor(QWidget *parent = nullptr);

    // The supplier (cached edits; they reach the database only through
    // the write-back of its post).
    plat::Query *Q_Fornecedor;
    plat::DataSource *DS_Fornecedor;

    plat::DBText *DBText1; // CODIGO_FORNECEDOR
    plat::DBText *DBText2; // CGC
    plat::DBEdit *DBEdit1; // RAZAO_SOCIAL
    plat::DBEdit *DBEdit2; // NOME_FANTASIA
    plat::DBEdit *DBEdit3; // FONE
    plat::DBEdit *DBEdit6; // FAX
    plat::DBEdit *DBEdit4; // E_MAIL
    plat::DBEdit *DBEdit5; // NOME_VENDEDOR
    plat::Translator *siLang_F_CotacaoCompraDetalheFornecedor;

    // The participant of a column of the sheet: its supplier shown and
    // edited here; afterwards the column's header is read anew and its name
    // and vendor shown again. Nothing without a participant.
    static void AlteraParticipante(TF_CotacaoCompraDetalhe &sheetForm,
                                   sheet::SupplierColumn *column);

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender, plat::CloseAction &action) override;
    void Q_FornecedorAfterPost(plat::Query &dataSet);

private:
    void buildDataSets();
    void buildControls();
    void buildTranslator();
};

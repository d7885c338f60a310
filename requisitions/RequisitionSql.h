#pragma once

#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace plat {
class Query;
}

// The statements the requisition list and its detail both run: a
// material's stock rows under the user's group permission, its blocking
// state, the warehouse check, the stock panel and the consumption
// classification's accounts. Each returns the statement's lines, written
// for the server as it stands (SYSDATE and USER already rewritten).
namespace RequisitionSql {

// The material's stock rows (:COD_MATERIAL) in active groups the user may
// request, ordered by name. fromView: the warehouses of
// DORVA_MAT.V_ALMOXARIFADO instead of ALMOXARIFADO; stockOnly: only
// materials not for direct application; withWarehouse: only the stock
// row of :CODIGO_ALMOXARIFADO.
QStringList materialStock(bool fromView, bool stockOnly, bool withWarehouse);

// The TIPO of the latest blocking row of :codigo_material (no row when it
// has none).
QStringList materialBlocked();

// The warehouse :codigo_almoxarifado of company :codigo_empresa with its
// active flag for the stock row of :codigo_material (0: any material).
QStringList checkWarehouse();

// The stock panel's nine figures for :codigo_material in the warehouse
// :codigo_almoxarifado (0: the material's standard warehouse).
QStringList stockPanel();

// An account (alias) belongs to the company :param when its company is it
// or is the parent company of that branch.
QString companyAccount(const QString &alias, const QString &param);

// Q_ContaContabil: the commitment :codigo_empenho with its ledger account
// of company :codigo_empresa and that account's cost-object settings.
QStringList ledgerAccount();

// The allowed accounts of a material's group in the requisition's company
// (:CODIGO_EMPRESA, :CODIGO_GRUPO, :CODIGO_FAMILIA, :codigo_material):
// "DESCRIÇÃO", "CÓDIGO" and mensagem ('0' every financial account when the
// group has none configured, '1' the group's own). withLastLine: only the
// one of :CODIGO_EMPENHO. forSearch: the columns "Descrição" and "Código"
// for the search dialog, narrowed by :WORDSEARCH.
QStringList checkAccountingAccount(bool withLastLine, bool forSearch);

// The statement with the product's SYSDATE and USER made the server's.
QStringList toServer(const QString &text);

// The statement opened on Data_Base with its parameters bound by name.
std::unique_ptr<plat::Query> openStatement(const QStringList &sql, const QVariantMap &params = {});

// Whether the database user's employee row lets the user change a
// requisition's account (ALTERAR_EMPENHO_SOLICIT_COMPRA = 1).
bool canChangeCommitment();

} // namespace RequisitionSql

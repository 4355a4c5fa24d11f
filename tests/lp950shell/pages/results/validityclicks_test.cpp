#include "pages/results/viewresultstablewithheader.h"

#include "lp950shell/pages/setupfixture.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <QPersistentModelIndex>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::Gui {
namespace {

using Permission = LibElectronicRecords::Permission;

constexpr int validColumn = 2;
constexpr int invalidColumn = 3;

// What the table shows of the two validity columns: a cell is painted again only when the model
// announces it, so the state shown is the one read at its last announcement.
class ShownChecks
{
public:
    explicit ShownChecks(QAbstractItemModel& model)
        : m_model(model)
    {
        readAll(QModelIndex());
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                 for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                                     read(m_model.index(row, column, topLeft.parent()));
                         });
    }

    bool shown(const QModelIndex& cell) const { return m_shown.at(QPersistentModelIndex(cell)); }

    // Every cell whose value differs from what the table shows of it.
    std::vector<std::string> stale() const
    {
        std::vector<std::string> cells;
        for (const auto& [cell, shown] : m_shown) {
            if (cell.data(Qt::CheckStateRole).toBool() != shown)
                cells.push_back(cell.sibling(cell.row(), 0).data().toString().toStdString() + " column " +
                                std::to_string(cell.column()));
        }
        return cells;
    }

private:
    void readAll(const QModelIndex& parent)
    {
        for (int row = 0; row < m_model.rowCount(parent); ++row) {
            read(m_model.index(row, validColumn, parent));
            read(m_model.index(row, invalidColumn, parent));
            readAll(m_model.index(row, 0, parent));
        }
    }

    void read(const QModelIndex& cell)
    {
        if (cell.column() == validColumn || cell.column() == invalidColumn)
            m_shown[QPersistentModelIndex(cell)] = cell.data(Qt::CheckStateRole).toBool();
    }

    QAbstractItemModel& m_model;
    std::map<QPersistentModelIndex, bool> m_shown;
};

class ValidityClicksTest : public TestSupport::SetupFixture
{
protected:
    ValidityClicksTest()
        : SetupFixture(true)
    {
    }

    // Per chamber name, the validity its last audit sentence gives.
    std::map<QString, QString> auditedValidity() const
    {
        static const std::wstring marker = L" sample validity set to: ";
        std::map<QString, QString> validity;
        for (const auto& message : auditMessages()) {
            const auto at = message.find(marker);
            if (message.rfind(L"Chamber ", 0) != 0 || at == std::wstring::npos)
                continue;
            validity[QString::fromStdWString(message.substr(8, at - 8))] =
                QString::fromStdWString(message.substr(at + marker.size()));
        }
        return validity;
    }

    // The rows of chambers (pooled ones under their pooling) with what the table shows of them.
    void expectTheTableShowsTheAuditTrail(const QAbstractItemModel& model, const ShownChecks& shown,
                                          const QModelIndex& parent = QModelIndex()) const
    {
        const auto audited = auditedValidity();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex name = model.index(row, 0, parent);
            if (model.hasChildren(name)) {
                expectTheTableShowsTheAuditTrail(model, shown, name);
                continue;
            }
            const auto found = audited.find(name.data().toString());
            const QString validity = found == audited.end() ? QStringLiteral("Undefined") : found->second;
            SCOPED_TRACE(name.data().toString().toStdString());
            EXPECT_EQ(shown.shown(name.siblingAtColumn(validColumn)), validity == "Valid");
            EXPECT_EQ(shown.shown(name.siblingAtColumn(invalidColumn)), validity == "Invalid");
        }
    }
};

struct Click
{
    QModelIndex cell;
    std::size_t sentences;    // validity sentences the click adds
    std::vector<int> selected; // top-level rows selected before the click, the clicked one among them
};

class ValidityClicksOnThePage : public ValidityClicksTest
{
protected:
    void SetUp() override
    {
        ValidityClicksTest::SetUp();
        loadRegulated({Permission::ValidateExperiment});
        page = std::make_unique<ViewResultsTableWithHeader>(&dataSet);
        page->resize(1600, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        table()->expandAll();
        ASSERT_EQ(model().headerData(validColumn, Qt::Horizontal).toString(), "Valid Sample");
        ASSERT_EQ(model().headerData(invalidColumn, Qt::Horizontal).toString(), "Invalid Sample");
        // The pooling (row 0) holding two chambers, then the two chambers on their own.
        ASSERT_EQ(model().rowCount(pooling()), 2);
        shown = std::make_unique<ShownChecks>(model());
    }

    ExperimentMvc::ViewResultsTable* table() const { return page->table(); }
    QAbstractItemModel& model() const { return *table()->model(); }
    QModelIndex pooling() const { return model().index(0, 0); }
    QModelIndex first() const { return model().index(1, 0); }
    QModelIndex pooled() const { return model().index(0, 0, pooling()); }

    // Clicks each box as a user does and checks, before the event loop turns again and after, that
    // the click has been applied and that the table shows what the audit trail says.
    void click(const std::vector<Click>& clicks)
    {
        std::size_t sentences = auditMessages().size();
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            SCOPED_TRACE("click " + std::to_string(i));
            if (!clicks[i].selected.empty()) {
                QItemSelection rows;
                for (const int row : clicks[i].selected)
                    rows.select(model().index(row, 0), model().index(row, model().columnCount() - 1));
                table()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
            }
            const QRect cell = table()->visualRect(clicks[i].cell);
            ASSERT_TRUE(cell.isValid());
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            EXPECT_EQ(auditMessages().size(), sentences + clicks[i].sentences);
            sentences = auditMessages().size();
            EXPECT_EQ(shown->stale(), std::vector<std::string>{});
            expectTheTableShowsTheAuditTrail(model(), *shown);
            QCoreApplication::processEvents();
            EXPECT_EQ(auditMessages().size(), sentences);
            EXPECT_EQ(shown->stale(), std::vector<std::string>{});
        }
    }

    std::unique_ptr<ViewResultsTableWithHeader> page;
    std::unique_ptr<ShownChecks> shown;
};

TEST_F(ValidityClicksOnThePage, EveryClickIsAppliedAtOnceAndTheTableNeverDisagreesWithTheAuditTrail)
{
    // Pooled chambers are validated through their pooling only: a click on one changes nothing.
    click({
        {first().siblingAtColumn(validColumn), 1, {}},     // Undefined -> Valid
        {first().siblingAtColumn(invalidColumn), 1, {}},   // Valid -> Invalid: the Valid box goes off
        {first().siblingAtColumn(validColumn), 1, {}},     // and back
        {pooled().siblingAtColumn(invalidColumn), 0, {}},  // refused
        {pooling().siblingAtColumn(validColumn), 2, {}},   // both chambers of the pooling
        {pooling().siblingAtColumn(invalidColumn), 2, {}}, // Valid -> Invalid for both
        {pooling().siblingAtColumn(invalidColumn), 2, {}}, // Invalid -> Undefined for both
        {pooling().siblingAtColumn(validColumn), 2, {}},
        {first().siblingAtColumn(validColumn), 1, {}},     // Valid -> Undefined
    });
}

TEST_F(ValidityClicksOnThePage, AClickInASelectionMovesEverySelectedRowsTickAndNothingElse)
{
    const QModelIndex second = model().index(2, 0);
    click({
        {first().siblingAtColumn(validColumn), 3, {0, 1}},     // the three chambers Valid
        {first().siblingAtColumn(invalidColumn), 3, {0, 1}},   // all Invalid, none Undefined on the way
        {pooling().siblingAtColumn(validColumn), 3, {0, 1}},   // all Valid again
        {second.siblingAtColumn(invalidColumn), 1, {}},        // the other chamber Invalid
        {first().siblingAtColumn(validColumn), 1, {1, 2}},     // unticked where ticked only
    });
    const auto audited = auditedValidity();
    EXPECT_EQ(audited.at(first().data().toString()), "Undefined");
    EXPECT_EQ(audited.at(second.data().toString()), "Invalid");
    EXPECT_EQ(audited.at(pooled().data().toString()), "Valid");
}

} // namespace
} // namespace Korvan::Gui

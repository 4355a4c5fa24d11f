/*
 * Builds the chamber-view test data. SetUp first makes sure a widget application exists, then
 * loads the fixture into the data set. loadChamberFixture loads five identical chambers and then
 * pools chambers 3 and 4. threeColumnModel returns a small three-row item model for views that
 * need a plain source model.
 */
#include "lp950shell/experimentmvc/chamberviewfixture.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"

namespace Korvan::TestSupport {

void ChamberViewFixture::SetUp()
{
    ensureWidgetApplication();
    loadFixture();
}

void loadChamberFixture(LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    const PatternChamber chamber{{{0, 50}, {1, 20}, {2, 10}, {3, 5}, {5, 4}}, std::nullopt, 1.0};
    dataSet.loadExperiment(patternRun({chamber, chamber, chamber, chamber, chamber}, {0, 2, 4},
                                      {LibLumetQt::Population::Population({1, 3}, "T", Qt::red),
                                       LibLumetQt::Population::Population({2, 3}, "R", Qt::blue)}));
    // Pools the last two of the five chambers just loaded, so this must come after loadExperiment.
    dataSet.createPooling({LibLumet::Index(3), LibLumet::Index(4)});
}

std::unique_ptr<QStandardItemModel> threeColumnModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    model->setHorizontalHeaderLabels({"Chamber Name", "pos", "Sample name"});
    int position = 1;
    // Position runs 1, 2, 3, giving the rows A/1/s1, B/2/s2 and C/3/s3.
    for (const char* name : {"A", "B", "C"}) {
        const QString n = QString::fromLatin1(name);
        model->appendRow({new QStandardItem(n), new QStandardItem(QString::number(position)),
                          new QStandardItem("s" + QString::number(position))});
        ++position;
    }
    return model;
}

} // namespace Korvan::TestSupport

/*
 * Builds the 3D dot-plot page: a Dotplot3d view beside a column of camera, background and settings
 * buttons. Chamber selection, axis parameters and zones from the window go straight to the plot.
 * The settings pop-up is rebuilt on each opening from the plot's current line width, point size,
 * axes and bounds. Its controls write back to the plot through Dotplot3d member-function pointers,
 * and the plot's boundsChanged signal refreshes the bound boxes without echoing back.
 */
#include "visualization/dotplot3dwidget.h"

#include "visualization/dotplots/dotplot3d.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/shell/widgethelpers.h"
#include "liblumetgui/widgets/numberediting.h"
#include "liblumetgui/widgets/togglablebutton.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "libutils/log.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <array>
#include <functional>

namespace Korvan::Gui {

namespace {

using Visualization::Dotplots::Dotplot3d;

// The upper end of the bound spin boxes. The plot may hold larger bounds, which spinBoxValue clips
// for display.
constexpr int boundMaximum = 100000;

// A bound as the spin boxes show it; larger bounds show as the boxes' maximum.
int spinBoxValue(std::uint64_t bound)
{
    // Clamping first keeps gsl::narrow from throwing: a bound of 250000 shows as 100000, and 420
    // shows as 420.
    return gsl::narrow<int>(std::min<std::uint64_t>(bound, boundMaximum));
}

QPushButton* viewButton(const QString& icon)
{
    // Created without a parent; the layout that receives it gives it one.
    auto* button = new QPushButton;
    button->setStyleSheet(plotToolButtonStyleSheet());
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(50, 50));
    return button;
}

} // namespace

Dotplot3dWidget::Dotplot3dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_plot(nullptr)
    , m_dataSet(dataSet)
{
    // Both pointers are required, and a null one fails the gsl contract check before anything is
    // built.
    Expects(dataSet != nullptr);
    Expects(parent != nullptr);
    // Built with the given parent, but adding it to this widget's layout below makes this widget
    // its parent.
    m_plot = new Dotplot3d(parent, dataSet);
    auto axes = m_plot->axes();
    // Until a channel configuration arrives, axis i shows channel id i, for example ids 0, 1 and 2
    // for three axes.
    for (std::size_t i = 0; i < axes.size(); ++i)
        axes[i].channelId = i;
    m_plot->setAxes(axes);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addWidget(m_plot, 1);
    // Stretch 1 against 0 gives the plot all the spare width, and the button column stays at its
    // own size on the right.
    layout->addWidget(makeButtonColumn(), 0, Qt::AlignRight);
    setLayout(layout);
}

QWidget* Dotplot3dWidget::makeButtonColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // Each entry pairs an icon resource with the Dotplot3d slot its button triggers. The order
    // here is the order down the column.
    const std::array<std::pair<QString, void (Dotplot3d::*)()>, 4> views{{
        {QStringLiteral(":/images/3D_ResetView_1.png"), &Dotplot3d::resetCamera},
        {QStringLiteral(":/images/3D_YX.png"), &Dotplot3d::setCameraFaceYX},
        {QStringLiteral(":/images/3D_YZ.png"), &Dotplot3d::setCameraFaceYZ},
        {QStringLiteral(":/images/3D_XZ.png"), &Dotplot3d::setCameraFaceXZ},
    }};
    for (const auto& [icon, slot] : views) {
        auto* button = viewButton(icon);
        layout->addWidget(button, 0, Qt::AlignCenter);
        connect(button, &QPushButton::clicked, m_plot, slot);
    }
    layout->addStretch();

    m_backgroundButton = new TogglableButton(QPixmap(QStringLiteral(":/images/3D_White_1.png")),
                                             QPixmap(QStringLiteral(":/images/3D_Black_1.png")), column);
    m_backgroundButton->setObjectName(QStringLiteral("toggle_background_color_btn"));
    layout->addWidget(m_backgroundButton, 0, Qt::AlignCenter);
    // Each click swaps the icon and the plot's background together. The two stay in step only
    // while nothing else toggles either of them.
    connect(m_backgroundButton, &QPushButton::clicked, this, [this] {
        m_backgroundButton->toggleIcon();
        m_plot->toggleBackgroundColor();
    });

    auto* settings = viewButton(QStringLiteral(":/images/3D_Parameters.png"));
    settings->setObjectName(QStringLiteral("settings_btn"));
    layout->addWidget(settings, 0, Qt::AlignCenter);
    connect(settings, &QPushButton::clicked, this, &Dotplot3dWidget::onSettingsButtonClicked);
    layout->addStretch();
    return column;
}

void Dotplot3dWidget::onChamberSelectionChanged(QList<LibLumet::Index> chamber_indexes,
                                                QList<LibLumetQt::ExperimentMvc::RowId> row_indexes)
{
    m_plot->onChamberSelectionChanged(chamber_indexes, row_indexes);
}

void Dotplot3dWidget::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    m_plot->updateAxis(parameters);
}

void Dotplot3dWidget::selectZones(LibLumet::ZoneContainer_t zones)
{
    m_plot->selectZones(zones);
}

void Dotplot3dWidget::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    // An experiment of fewer than three channels has no 3D view: the plot stays empty.
    if (parameters.size() < 3) {
        LibUtils::log(L"3D dot plot: " + std::to_wstring(parameters.size()) + L" channels, no 3D view",
                      LibUtils::Severity::info);
        return;
    }
    // Only the first three parameters become the axes; updateAxis still receives the whole list.
    m_plot->setAxes({parameters[0], parameters[1], parameters[2]});
    m_plot->updateAxis(parameters);
}

void Dotplot3dWidget::onSettingsButtonClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // Without an experiment, a notice pop-up appears in place of the settings.
        if (!LibLumetQt::Data::hasExperimentOf(m_dataSet)) {
            LibLumetGui::PopUpWidget::displayNoExperimentPopup(this, StyleSheetRegistry::instance().buttonStyleSheet());
            return;
        }
        // makeSettingsWidget builds new controls from the plot's current values each time the
        // pop-up opens.
        LibLumetGui::PopUpWidget popup(this, makeSettingsWidget(), QSize(400, 360), nullptr, false,
                                       LibLumetQt::backgroundRect());
        popup.moveable = true;
        popup.setTransparentBackdrop();
        LibLumetGui::dialogs().runModal(popup);
    });
}

QWidget* Dotplot3dWidget::makeSettingsWidget()
{
    auto* settings = new QWidget(this);
    auto* layout = new QVBoxLayout(settings);
    auto* title = new QLabel(tr("Settings"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:16px"));
    layout->addWidget(title);
    layout->addStretch();
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(5);
    layout->addLayout(grid, 1);
    layout->addStretch();

    // The label goes in column 0 and its control in column 1 of the given grid row.
    const auto addRow = [grid](int row, const QString& label, QWidget* control) {
        auto* text = new QLabel(label);
        text->setAlignment(Qt::AlignCenter);
        grid->addWidget(text, row, 0);
        grid->addWidget(control, row, 1);
    };

    const auto sizeBox = [](const QString& name, float value) {
        auto* box = new DecimalSpinBox;
        box->setObjectName(name);
        // Line width and point size both range from 1 to 20; the plot's float values are widened
        // for the box.
        box->setRange(1.0, 20.0);
        box->setValue(static_cast<double>(value));
        return box;
    };
    auto* lineWidth = sizeBox(QStringLiteral("line_width_sp"), m_plot->getLineWidth());
    // The plot is the connection's context object, so the connection ends when the plot is
    // destroyed.
    connect(lineWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), m_plot,
            [this](double value) { m_plot->setLineWidth(static_cast<float>(value)); });
    addRow(0, tr("Lines Width"), lineWidth);
    auto* pointSize = sizeBox(QStringLiteral("point_size_sp"), m_plot->getPointSize());
    connect(pointSize, qOverload<double>(&QDoubleSpinBox::valueChanged), m_plot,
            [this](double value) { m_plot->setPointSize(static_cast<float>(value)); });
    addRow(1, tr("Points Size"), pointSize);

    // The channel list is read once per opening; the combo boxes and their lambdas use this copy.
    const QList<LibLumetQt::AxisParameter> parameters = LibLumetQt::Data::axisParametersOf(m_dataSet);
    const auto& axes = m_plot->axes();
    // One row per axis: an object-name prefix, the four labels, and the Dotplot3d setters for
    // channel, lower bound and upper bound.
    struct AxisRow
    {
        QString name;
        QString source;
        QString min;
        QString max;
        void (Dotplot3d::*channel)(size_t);
        void (Dotplot3d::*lower)(int);
        void (Dotplot3d::*upper)(int);
    };
    const std::array<AxisRow, 3> rows{{
        {QStringLiteral("x"), tr("X Channel Source"), tr("Xmin"), tr("Xmax"), &Dotplot3d::newXChannel, &Dotplot3d::newXMin,
         &Dotplot3d::newXMax},
        {QStringLiteral("y"), tr("Y Channel Source"), tr("Ymin"), tr("Ymax"), &Dotplot3d::newYChannel, &Dotplot3d::newYMin,
         &Dotplot3d::newYMax},
        {QStringLiteral("z"), tr("Z Channel Source"), tr("Zmin"), tr("Zmax"), &Dotplot3d::newZChannel, &Dotplot3d::newZMin,
         &Dotplot3d::newZMax},
    }};
    std::array<QSpinBox*, 6> bounds{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AxisRow& row = rows[i];
        // Rows 0 and 1 hold the sizes. Axis i uses rows 3i + 3 for its source, 3i + 4 for min and
        // 3i + 5 for max, so z takes rows 9, 10 and 11.
        const int first = 3 + static_cast<int>(i) * 3;
        auto* source = new QComboBox;
        source->setStyleSheet(QStringLiteral("QComboBox{ min-height: 20px; }"));
        for (const auto& parameter : parameters) {
            source->addItem(parameter.label);
            // The item whose channel id matches the axis is made current. With no match, the first
            // item added stays current.
            if (parameter.channelId == axes[i].channelId)
                source->setCurrentIndex(source->count() - 1);
        }
        // Connected once the current channel shows, so that opening the pop-up changes nothing.
        connect(source, qOverload<int>(&QComboBox::currentIndexChanged), m_plot,
                [plot = m_plot, parameters, channel = row.channel](int index) {
                    // Captured by value, so the list outlives this function. Indices outside it,
                    // such as -1 for an emptied box, change nothing.
                    if (index >= 0 && index < parameters.size())
                        (plot->*channel)(parameters[index].channelId);
                });
        addRow(first, row.source, source);

        for (int end = 0; end < 2; ++end) {
            auto* box = new WholeNumberSpinBox;
            // Object names come out as "xmin_sp" through "zmax_sp".
            box->setObjectName(row.name + (end == 0 ? QStringLiteral("min_sp") : QStringLiteral("max_sp")));
            box->setRange(0, boundMaximum);
            box->setValue(spinBoxValue(end == 0 ? axes[i].min : axes[i].max));
            connect(box, qOverload<int>(&QSpinBox::valueChanged), m_plot, [plot = m_plot, slot = end == 0 ? row.lower : row.upper](int value) {
                (plot->*slot)(value);
            });
            addRow(first + 1 + end, end == 0 ? row.min : row.max, box);
            // Slots 2i and 2i + 1 hold axis i's min and max: xmin, xmax, ymin, ymax, zmin, zmax,
            // the same order boundsChanged delivers.
            bounds[i * 2 + static_cast<std::size_t>(end)] = box;
        }
    }

    // Bounds the plot sets itself (a new channel brings its range) show here without echoing back.
    connect(m_plot, &Dotplot3d::boundsChanged, settings,
            [bounds](size_t xMin, size_t xMax, size_t yMin, size_t yMax, size_t zMin, size_t zMax) {
                const std::array<size_t, 6> values{xMin, xMax, yMin, yMax, zMin, zMax};
                for (std::size_t k = 0; k < values.size(); ++k) {
                    // QSignalBlocker stops valueChanged, so the clipped value is not sent back to
                    // the plot's setters.
                    const QSignalBlocker blocker(bounds[k]);
                    bounds[k]->setValue(spinBoxValue(values[k]));
                }
            });
    return settings;
}

void Dotplot3dWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    // A double click on this widget resets the camera; the event's position is not used.
    m_plot->resetCamera();
}

} // namespace Korvan::Gui

/*
 * Builds the settings pop-up's controls from a PlotSettingsContent and turns each control's change
 * into one of the widget's signals. The only state it keeps is the four bound spin boxes. The
 * constructor lays out a vertical-axis section, an optional horizontal section beside it, and a
 * display section below. Every control gets its starting value before its signal is connected, so
 * building the pop-up emits nothing. The plot pushes its pan and zoom bounds back through
 * verticalBoundsChanged and horizontalBoundsChanged, which write the boxes with their signals
 * blocked so that the plot is not told about its own change.
 */
#include "visualization/dotplots/plotsettingswidget.h"

#include "visualization/dotplots/clickableslider.h"

#include "liblumetgui/widgets/numberediting.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Draws the checkbox indicator as a 60 by 20 pixel switch image, with an image for each checked,
// unchecked, hover and pressed state.
const QString switchStyleSheet = QStringLiteral(
    "QCheckBox::indicator {width: 60px; height: 20px;}QCheckBox::indicator:unchecked{ image: "
    "url(:/images/Global_Check_unchecked.png);}QCheckBox::indicator:unchecked:hover{ image: "
    "url(:/images/Global_Uncheck_hover.png);}QCheckBox::indicator:unchecked:pressed{ image: "
    "url(:/images/Global_Uncheck_hover.png);}QCheckBox::indicator:checked{ image: url(:/images/Global_Check.png); "
    "}QCheckBox::indicator:checked:hover{ image: url(:/images/Global_Check_hover.png);}"
    "QCheckBox::indicator:checked:pressed{ image: url(:/images/Global_Check_hover.png);}"
    "QCheckBox::indicator:indeterminate:hover{ image: url(:/images/Global_Check_disable.png);}");

// A round black handle that turns lighter grey on hover, over a one-pixel grey-blue groove inset
// 20 pixels at each end.
QString sliderStyleSheet()
{
    using namespace LibLumetQt::InterfaceColors;
    return QStringLiteral("QSlider::handle:horizontal{background-color: ") + black +
           QStringLiteral(";height: 16px;width: 16px;margin: -7px 0;border-radius: 7px;padding: -7px "
                          "0px;}QSlider::handle:horizontal:hover{background-color: ") +
           lighterGrey +
           QStringLiteral(";}QSlider::groove:horizontal{border-radius: 5px;height: 1px;margin: 20px;background-color:") +
           greyBlue + QStringLiteral("}");
}

QLabel* centredLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QGridLayout* sectionGrid()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    return grid;
}

QLabel* sectionTitle(const QString& text)
{
    auto* title = centredLabel(text);
    title->setStyleSheet(QStringLiteral("font-size:16px"));
    return title;
}

// A bound editor with two decimals that accepts values from -1 up to the largest double;
// QDoubleSpinBox clamps a starting value below -1 to -1.
QDoubleSpinBox* boundBox(const QString& name, double value)
{
    auto* box = new DecimalSpinBox;
    box->setObjectName(name);
    box->setRange(-1.0, std::numeric_limits<double>::max());
    box->setDecimals(2);
    box->setValue(value);
    // Its range would otherwise make it as wide as the largest double, and the pop-up is 600
    // pixels wide.
    box->setMaximumWidth(110);
    return box;
}

QComboBox* channelBox(const QString& name, const QStringList& channels, const QString& current)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(channels);
    box->setCurrentText(current);
    box->setStyleSheet(QStringLiteral("QComboBox{ min-height: 20px; }"));
    box->setMaximumWidth(110);
    return box;
}

// Either box may be null, because the horizontal boxes exist only when the content had an
// xChannel.
void setSilently(QDoubleSpinBox* lowerBox, QDoubleSpinBox* upperBox, double lower, double upper)
{
    if (lowerBox == nullptr || upperBox == nullptr)
        return;
    // The blockers stop these writes from emitting the new-bound signals back to the plot.
    const QSignalBlocker blockLower(lowerBox);
    const QSignalBlocker blockUpper(upperBox);
    lowerBox->setValue(lower);
    upperBox->setValue(upper);
}

} // namespace

PlotSettingsWidget::PlotSettingsWidget(const PlotSettingsContent& content)
    : QWidget(nullptr)
{
    // Registers HeatmapSettings with Qt's meta-type system so that heatmapModeChanged can carry
    // it, which queued connections need.
    qRegisterMetaType<HeatmapSettings>();
    auto* outer = new QVBoxLayout(this);
    auto* axes = new QHBoxLayout;
    // The stretch weights 1, axes, 1, display 3, 1 centre the axis row and give the display
    // section most of the spare height.
    outer->addStretch(1);
    outer->addLayout(axes);
    outer->addStretch(1);
    auto* display = displaySection(content);
    outer->addWidget(display, 3);
    outer->addStretch(1);
    axes->addWidget(verticalSection(content), 3);
    // The horizontal section is built only when there is an xChannel; otherwise m_xLower and
    // m_xUpper stay null.
    if (content.xChannel) {
        axes->addStretch(1);
        axes->addWidget(horizontalSection(content), 3);
    }
}

QWidget* PlotSettingsWidget::verticalSection(const PlotSettingsContent& content)
{
    auto* section = new QWidget;
    auto* grid = sectionGrid();
    section->setLayout(grid);
    grid->addWidget(sectionTitle(tr("Vertical Axis")), 0, 0, 1, 2);
    if (content.yChannel) {
        grid->addWidget(centredLabel(tr("Channel Source")), 1, 0, Qt::AlignCenter);
        auto* channels = channelBox(QStringLiteral("y_channel_source"), content.channelNames, *content.yChannel);
        grid->addWidget(channels, 1, 1);
        // The combo index is emitted unchanged, so it is the position in channelNames, which
        // follows the data set's axis parameters.
        connect(channels, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this](int index) { emit newYChannel(static_cast<std::size_t>(index)); });
    }
    grid->addWidget(centredLabel(tr("Upper bound")), 2, 0, Qt::AlignCenter);
    m_yUpper = boundBox(QStringLiteral("y_up_bound"), content.yUpperBound);
    grid->addWidget(m_yUpper, 2, 1);
    connect(m_yUpper, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PlotSettingsWidget::newYUpperBound);
    grid->addWidget(centredLabel(tr("Lower bound")), 3, 0, Qt::AlignCenter);
    m_yLower = boundBox(QStringLiteral("y_low_bound"), content.yLowerBound);
    grid->addWidget(m_yLower, 3, 1);
    connect(m_yLower, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PlotSettingsWidget::newYLowerBound);
    if (content.logScale) {
        grid->addWidget(centredLabel(tr("Linear Scale")), 4, 0, Qt::AlignCenter);
        auto* linear = new QCheckBox;
        linear->setObjectName(QStringLiteral("y_scale_linear_onoff"));
        // The switch means linear, so it starts checked when logScale is false; stateChanged
        // counts any state other than unchecked as linear.
        linear->setChecked(!*content.logScale);
        linear->setStyleSheet(switchStyleSheet);
        grid->addWidget(linear, 4, 1);
        connect(linear, &QCheckBox::stateChanged, this, [this](int state) { emit scaleIsLinear(state > 0); });
    }
    return section;
}

QWidget* PlotSettingsWidget::horizontalSection(const PlotSettingsContent& content)
{
    auto* section = new QWidget;
    auto* grid = sectionGrid();
    section->setLayout(grid);
    grid->addWidget(sectionTitle(tr("Horizontal Axis")), 0, 0, 1, 2);
    grid->addWidget(centredLabel(tr("Channel Source")), 1, 0, Qt::AlignCenter);
    // If the text is not among the channel names, setCurrentText leaves the first entry selected.
    auto* channels = channelBox(QStringLiteral("x_channel_source"), content.channelNames, content.xChannel.value_or(QString()));
    grid->addWidget(channels, 1, 1);
    connect(channels, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit newXChannel(static_cast<std::size_t>(index)); });
    // When xBounds are missing, both boxes start at 0.
    const auto bounds = content.xBounds.value_or(std::pair<double, double>{0.0, 0.0});
    grid->addWidget(centredLabel(tr("Upper bound")), 2, 0, Qt::AlignCenter);
    m_xUpper = boundBox(QStringLiteral("x_up_bound"), bounds.second);
    grid->addWidget(m_xUpper, 2, 1);
    connect(m_xUpper, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PlotSettingsWidget::newXUpperBound);
    grid->addWidget(centredLabel(tr("Lower bound")), 3, 0, Qt::AlignCenter);
    m_xLower = boundBox(QStringLiteral("x_low_bound"), bounds.first);
    grid->addWidget(m_xLower, 3, 1);
    connect(m_xLower, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &PlotSettingsWidget::newXLowerBound);
    return section;
}

QWidget* PlotSettingsWidget::displaySection(const PlotSettingsContent& content)
{
    auto* section = new QWidget;
    auto* grid = sectionGrid();
    section->setLayout(grid);
    if (content.dotSize) {
        grid->addWidget(centredLabel(tr("Dot size")), 0, 0, Qt::AlignCenter);
        auto* size = new QSpinBox;
        size->setObjectName(QStringLiteral("dot_size"));
        size->setRange(1, 30);
        // Sizes above 30 show as 30, and the spin box's own range lifts 0 to 1.
        size->setValue(static_cast<int>(std::min<std::size_t>(*content.dotSize, 30)));
        size->setStyleSheet(QStringLiteral("QSpinBox{ min-height: 20px; }"));
        grid->addWidget(size, 0, 1);
        connect(size, qOverload<int>(&QSpinBox::valueChanged), this,
                [this](int value) { emit newDotSize(static_cast<std::size_t>(value)); });
    }
    if (content.dotAlpha) {
        grid->addWidget(centredLabel(tr("Dot Transparency value")), 1, 0, Qt::AlignCenter);
        auto* alpha = new QSpinBox;
        alpha->setObjectName(QStringLiteral("dot_alpha"));
        // Alpha runs from 10 to 255 in steps of 20: a stored 300 shows as 255, and 0 is lifted to
        // 10.
        alpha->setRange(10, 255);
        alpha->setSingleStep(20);
        alpha->setValue(static_cast<int>(std::min<std::size_t>(*content.dotAlpha, 255)));
        alpha->setStyleSheet(QStringLiteral("QSpinBox{ min-height: 20px; }"));
        grid->addWidget(alpha, 1, 1);
        connect(alpha, qOverload<int>(&QSpinBox::valueChanged), this, &PlotSettingsWidget::newDotAlpha);
    }
    // Without displayModes the combo is empty, so setCurrentText finds nothing to select.
    if (content.currentDisplayMode) {
        grid->addWidget(centredLabel(tr("Droplet Ordering")), 2, 0, Qt::AlignCenter);
        auto* modes = new QComboBox;
        modes->setObjectName(QStringLiteral("display_mode"));
        modes->addItems(content.displayModes.value_or(QStringList()));
        modes->setCurrentText(*content.currentDisplayMode);
        modes->setStyleSheet(QStringLiteral("QComboBox{ min-height: 20px; }"));
        grid->addWidget(modes, 2, 1);
        connect(modes, &QComboBox::currentTextChanged, this, &PlotSettingsWidget::newDisplayMode);
    }
    if (content.heatmap) {
        // Row 3 stays empty. The heatmap row puts the switch in columns 0 and 1 and the scale
        // label and slider in columns 3 and 4, and the slider's column takes the spare width.
        grid->addWidget(centredLabel(tr("Display heatmap")), 4, 0, Qt::AlignCenter);
        auto* onOff = new QCheckBox;
        onOff->setObjectName(QStringLiteral("heatmap_onoff"));
        onOff->setChecked(content.heatmap->enabled);
        onOff->setStyleSheet(switchStyleSheet);
        grid->addWidget(onOff, 4, 1);
        // The label may wrap: beside the dot editors the pop-up's width leaves the slider, whose
        // groove is inset by 20 pixels at each end, too short to aim at ten positions otherwise.
        auto* scaleLabel = centredLabel(tr("Heatmap color scale"));
        scaleLabel->setWordWrap(true);
        grid->addWidget(scaleLabel, 4, 3, Qt::AlignCenter);
        auto* scale = new ClickableSlider(Qt::Horizontal);
        scale->setObjectName(QStringLiteral("heatmap_scale"));
        scale->setMinimum(1);
        scale->setMaximum(10);
        scale->setSingleStep(1);
        // With tracking off, a drag does not change the value until release; valueChanged then
        // fires once, as it does for clicks and keys.
        scale->setTracking(false);
        // A stored scale outside 1 to 10 is clamped, so 0 becomes 1 and 15 becomes 10.
        scale->setValue(static_cast<int>(std::clamp<std::size_t>(content.heatmap->scale, 1, 10)));
        scale->setStyleSheet(sliderStyleSheet());
        scale->setMinimumWidth(170);
        grid->addWidget(scale, 4, 4);
        grid->setColumnStretch(4, 1);
        // Each handler sends the full settings, the switch state together with the slider
        // position, so the plot never needs the previous value.
        connect(onOff, &QCheckBox::stateChanged, this, [this, scale](int state) {
            emit heatmapModeChanged(HeatmapSettings{state > 0, static_cast<std::size_t>(scale->sliderPosition())});
        });
        // Reports the slider position at the end of a drag.
        connect(scale, &QSlider::sliderReleased, this, [this, onOff, scale] {
            emit heatmapModeChanged(HeatmapSettings{onOff->isChecked(), static_cast<std::size_t>(scale->sliderPosition())});
        });
        // Reports each committed value change, whether it comes from a click, a key or a released
        // drag.
        connect(scale, &QSlider::valueChanged, this, [this, onOff](int value) {
            emit heatmapModeChanged(HeatmapSettings{onOff->isChecked(), static_cast<std::size_t>(value)});
        });
    }
    return section;
}

void PlotSettingsWidget::verticalBoundsChanged(double lower, double upper)
{
    setSilently(m_yLower, m_yUpper, lower, upper);
}

// Does nothing when the horizontal section was not built, because its boxes are null.
void PlotSettingsWidget::horizontalBoundsChanged(double lower, double upper)
{
    setSilently(m_xLower, m_xUpper, lower, upper);
}

} // namespace Korvan::Gui::Visualization::Dotplots

// A widget with two texts; the catalogues beside it translate only the first into Chinese.
#include <QWidget>

class Greeting : public QWidget
{
    Q_OBJECT

public:
    QString hello() const { return tr("Hello"); }
    QString chambers(int count) const { return tr("%n chamber(s)", nullptr, count); }
};

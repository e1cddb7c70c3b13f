#pragma once
// The desk name-plate window, embedded in its activity page.

#include <QWidget>

class TfrmDeskBrand : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDeskBrand(QWidget *parent = nullptr);
};

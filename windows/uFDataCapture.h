#pragma once
// The data capture window, embedded in its activity page.

#include <QWidget>

class TfrmDataCapture : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDataCapture(QWidget *parent = nullptr);
};

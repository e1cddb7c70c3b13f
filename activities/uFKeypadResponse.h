#pragma once
// The response statistics window: each keypad's answers in a grid.

#include <QWidget>

class TfrmKeypadResponse : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKeypadResponse(QWidget *parent = nullptr);
};

#pragma once
// Help: the map of the folders and files below the program's folder.

#include "platform/forms.h"

class QGroupBox;
class QPushButton;

class Form9 : public Form {
    Q_OBJECT
public:
    Form9();
    QGroupBox* Frame1;      // "Orvane7m", around the whole map
    QPushButton* Command1;  // "Закрыть форму"
};

#pragma once
// Help: the picture of the coordinate system and of the names of the orbit elements.

#include "platform/forms.h"

class PictureBox;

class Form5 : public Form {
    Q_OBJECT
public:
    Form5();
    PictureBox* Picture1;
};

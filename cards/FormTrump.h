// The hidden window that carries the card sheet every card copies from.
#pragma once

#include "platform/Form.h"
#include "platform/Image.h"

class TFormTrump : public TForm {
    Q_OBJECT
public:
    TFormTrump();
    ~TFormTrump() override;

    TImage* ImageTrump;  // the card sheet: 13 by 5 cells of 72 by 96

    // Gives the sheet its picture, and its copy in device pixels where the
    // screen's density or the zoom wants one.
    void ShowSheet();
};

extern TFormTrump* FormTrump;

unit ButtonUnit;

{$mode objfpc}{$H+}

interface

uses
  Classes, Forms, Buttons;

type
  TButtonForm = class(TForm)
    GlyphButton: TSpeedButton;
  end;

var
  ButtonForm: TButtonForm;

implementation

{$R *.lfm}

end.

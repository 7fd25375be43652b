{ The glyph property editor of the Lazarus IDE: the "..." of a TBitmap
  glyph property (TSpeedButton.Glyph, TBitBtn.Glyph and any other published
  TBitmap called Glyph) opens the PICTAVO editor on a copy of the glyph, and
  OK puts the new glyph into every selected component. }
unit PictavoGlyphEdit;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Graphics, Buttons, Dialogs, PropEdits, GraphPropEdits,
  PictavoApi, PictavoLcl;

type
  TPictavoGlyphPropertyEditor = class(TGraphicPropertyEditor)
  public
    procedure Edit; override;
    function GetAttributes: TPropertyAttributes; override;
  end;

procedure Register;

implementation

procedure TPictavoGlyphPropertyEditor.Edit;
var
  Glyph, Edited: TBitmap;
  I: Integer;
begin
  Glyph := TBitmap(GetObjectValue(TBitmap));
  if Glyph = nil then
    Exit;
  Edited := TBitmap.Create;
  try
    Edited.Assign(Glyph);
    try
      if not EditGlyph(Edited) then
        Exit;
    except
      on E: EPictavoLibrary do
      begin
        MessageDlg('PICTAVO glyph editor', E.Message + LineEnding +
          'Install PICTAVO (libpictavo.so.1 and libpictavo-gdi.so.1) where the dynamic loader finds it.',
          mtError, [mbOK], 0);
        Exit;
      end;
    end;
    for I := 0 to PropCount - 1 do
      TBitmap(GetObjectValueAt(I, TBitmap)).Assign(Edited);
    Modified;
  finally
    Edited.Free;
  end;
end;

function TPictavoGlyphPropertyEditor.GetAttributes: TPropertyAttributes;
begin
  Result := inherited GetAttributes + [paDialog];
end;

procedure Register;
begin
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), TSpeedButton, 'Glyph', TPictavoGlyphPropertyEditor);
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), TBitBtn, 'Glyph', TPictavoGlyphPropertyEditor);
  RegisterPropertyEditor(ClassTypeInfo(TBitmap), nil, 'Glyph', TPictavoGlyphPropertyEditor);
end;

end.

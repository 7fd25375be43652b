{ The glyph property editor of the Lazarus IDE: the "..." of a TBitmap
  glyph property (TSpeedButton.Glyph, TBitBtn.Glyph and any other published
  TBitmap called Glyph) opens the PICTAVO editor on a copy of the glyph, and
  OK puts the new glyph into every selected component through the
  property's setter, as the stock picture editor does (so a speed button
  counts its NumGlyphs and the designer marks the form modified).

  The IDE keeps running under the call: the editor's event loop also serves
  the IDE's windows. So the IDE's forms are disabled while the editor is
  open, a request to close the IDE or its project is refused until the call
  returns, and the glyph is set only when every edited component is still
  there and still selected. Without the libraries the error is shown and
  the stock picture editor opens instead. }
unit PictavoGlyphEdit;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Forms, Graphics, Buttons, Dialogs, PropEdits,
  GraphPropEdits, PictavoApi, PictavoLcl, PictavoEditWatch;

type
  TPictavoGlyphPropertyEditor = class(TGraphicPropertyEditor)
  public
    procedure Edit; override;
    function GetAttributes: TPropertyAttributes; override;
  end;

procedure Register;

implementation

const
  EditorTitle = 'PICTAVO glyph editor';

type
  { An invisible form that answers the IDE's close query with no: the IDE
    asks every form of the screen before it closes itself or the project. }
  TCloseRefusal = class(TForm)
  private
    procedure RefuseClose(Sender: TObject; var CanClose: Boolean);
  public
    constructor Create(AOwner: TComponent); override;
  end;

constructor TCloseRefusal.Create(AOwner: TComponent);
begin
  inherited CreateNew(AOwner);
  OnCloseQuery := @RefuseClose;
end;

procedure TCloseRefusal.RefuseClose(Sender: TObject; var CanClose: Boolean);
begin
  CanClose := False;
end;

procedure TPictavoGlyphPropertyEditor.Edit;
var
  Current: TObject;
  Edited: TBitmap;
  Watch: TPictavoEditWatch;
  EditedComponents: array of TPersistent;
  I: Integer;
  Refusal: TCloseRefusal;
  Disabled: TList;
  Taken: Boolean;
  Outcome: TPictavoOutcome;
begin
  try
    LoadPictavo;
  except
    on E: EPictavoLibrary do
    begin
      MessageDlg(EditorTitle, E.Message + LineEnding + LineEnding +
        'Install PICTAVO (libpictavo.so.1 and libpictavo-gdi.so.1) where the dynamic loader finds it. ' +
        'The standard picture editor opens instead.', mtError, [mbOK], 0);
      inherited Edit;
      Exit;
    end;
  end;
  Edited := TBitmap.Create;
  try
    Current := GetObjectValue(TBitmap);
    if Current <> nil then
      Edited.Assign(TBitmap(Current));
    SetLength(EditedComponents, PropCount);
    for I := 0 to PropCount - 1 do
      EditedComponents[I] := GetComponent(I);
    Watch := TPictavoEditWatch.Create(PropertyHook, EditedComponents);
    try
      Refusal := TCloseRefusal.Create(nil);
      try
        Disabled := Screen.DisableForms(nil);
        try
          Taken := EditGlyph(Edited, Outcome);
        finally
          Screen.EnableForms(Disabled);
        end;
      finally
        Refusal.Free;
      end;
      if Outcome = poRefused then
      begin
        MessageDlg(EditorTitle, 'The PICTAVO editor did not open; the glyph is unchanged. ' +
          'The IDE''s console output says why.', mtError, [mbOK], 0);
        Exit;
      end;
      if not Taken then
        Exit;
      if not Watch.Undisturbed then
      begin
        // Self may be gone with the old selection: touch nothing of it.
        MessageDlg(EditorTitle, 'The new glyph was not set: the component was deleted ' +
          'or deselected while the PICTAVO editor was open.', mtWarning, [mbOK], 0);
        Exit;
      end;
    finally
      Watch.Free;
    end;
    // The setter copies the picture, so Edited stays ours.
    SetPtrValue(Edited);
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

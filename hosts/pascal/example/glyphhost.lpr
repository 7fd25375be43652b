{ A small LCL host: a form with a speed button whose glyph opens the PICTAVO
  editor, as a development environment's glyph property would.

    glyphhost [--glyph IN.bmp] [--dump OUT.bmp] [--quit-after-edit] [--libdir DIR]

  --glyph            the button's first glyph (default: a small drawn one)
  --dump             after each call, the button's glyph is saved to OUT.bmp
                     and the picture the editor returned (if any) to
                     OUT.bmp.returned.bmp
  --quit-after-edit  the program ends once the first call has returned
  --libdir           where libpictavo.so.1 and libpictavo-gdi.so.1 are
  A paint box beside the button counts its own repaints, so anyone can see
  that the host keeps painting while the editor is open. }
program GlyphHost;

{$mode objfpc}{$H+}

uses
  Interfaces, SysUtils, Classes, Forms, Controls, Graphics, Buttons, ExtCtrls, StdCtrls,
  PictavoApi, PictavoLcl;

type
  THostForm = class(TForm)
  private
    FButton: TSpeedButton;
    FStatus: TLabel;
    FTicks: TPaintBox;
    FTimer: TTimer;
    FTick: Integer;
    FDump: string;
    FQuitAfterEdit: Boolean;
    procedure ButtonClick(Sender: TObject);
    procedure TicksPaint(Sender: TObject);
    procedure Tick(Sender: TObject);
    procedure Dump(Returned: Word);
    procedure DefaultGlyph;
  public
    constructor Create(TheOwner: TComponent); override;
  end;

var
  HostForm: THostForm;

function Option(const Name: string): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to ParamCount - 1 do
    if ParamStr(I) = Name then
      Exit(ParamStr(I + 1));
end;

function Flag(const Name: string): Boolean;
var
  I: Integer;
begin
  Result := False;
  for I := 1 to ParamCount do
    if ParamStr(I) = Name then
      Exit(True);
end;

constructor THostForm.Create(TheOwner: TComponent);
var
  Glyph: Word;
begin
  inherited CreateNew(TheOwner, 1);
  Caption := 'PICTAVO glyph host';
  SetBounds(20, 60, 980, 680);
  FButton := TSpeedButton.Create(Self);
  FButton.Parent := Self;
  FButton.SetBounds(16, 16, 64, 64);
  FButton.Hint := 'Edit the glyph';
  FButton.OnClick := @ButtonClick;
  FStatus := TLabel.Create(Self);
  FStatus.Parent := Self;
  FStatus.SetBounds(16, 96, 320, 20);
  FStatus.Caption := 'Click the button to edit its glyph.';
  FTicks := TPaintBox.Create(Self);
  FTicks.Parent := Self;
  FTicks.SetBounds(16, 600, 240, 48);
  FTicks.OnPaint := @TicksPaint;
  FTimer := TTimer.Create(Self);
  FTimer.Interval := 200;
  FTimer.OnTimer := @Tick;
  FDump := Option('--dump');
  FQuitAfterEdit := Flag('--quit-after-edit');

  LoadPictavo(Option('--libdir'));
  if Option('--glyph') <> '' then
  begin
    Glyph := gdi_load_bitmap_file(PChar(Option('--glyph')));
    if (Glyph = 0) or not HandleToBitmap(Glyph, FButton.Glyph) then
      raise Exception.CreateFmt('cannot read the glyph %s', [Option('--glyph')]);
    gdi_delete_object(Glyph);
  end
  else
    DefaultGlyph;
end;

procedure THostForm.DefaultGlyph;
var
  Glyph: TBitmap;
begin
  Glyph := TBitmap.Create;
  try
    Glyph.SetSize(16, 16);
    Glyph.Canvas.Brush.Color := clFuchsia;
    Glyph.Canvas.FillRect(0, 0, 16, 16);
    Glyph.Canvas.Brush.Color := clNavy;
    Glyph.Canvas.Ellipse(2, 2, 14, 14);
    FButton.Glyph.Assign(Glyph);
  finally
    Glyph.Free;
  end;
end;

procedure THostForm.ButtonClick(Sender: TObject);
var
  Passed, Returned: Word;
begin
  FStatus.Caption := 'The editor is open.';
  Passed := BitmapToHandle(FButton.Glyph);
  case PictavoEdit(Passed, Returned) of
    poNewGlyph:
      begin
        HandleToBitmap(Returned, FButton.Glyph);
        FStatus.Caption := 'New glyph.';
      end;
    poCancelled: FStatus.Caption := 'No new glyph.';
    poRefused:
      begin
        gdi_delete_object(Passed);
        FStatus.Caption := 'The editor did not open.';
      end;
  end;
  WriteLn(FStatus.Caption);
  Dump(Returned);
  gdi_delete_object(Returned);
  if FQuitAfterEdit then
    Close;
end;

procedure THostForm.Dump(Returned: Word);
var
  Glyph: Word;
begin
  if FDump = '' then
    Exit;
  Glyph := BitmapToHandle(FButton.Glyph);
  if gdi_save_bitmap_file(Glyph, PChar(FDump)) = 0 then
    WriteLn(StdErr, 'glyphhost: cannot save ', FDump);
  gdi_delete_object(Glyph);
  if (Returned <> 0) and (gdi_save_bitmap_file(Returned, PChar(FDump + '.returned.bmp')) = 0) then
    WriteLn(StdErr, 'glyphhost: cannot save ', FDump, '.returned.bmp');
end;

procedure THostForm.TicksPaint(Sender: TObject);
begin
  FTicks.Canvas.Brush.Color := clWhite;
  FTicks.Canvas.FillRect(0, 0, FTicks.Width, FTicks.Height);
  FTicks.Canvas.Brush.Color := clRed;
  FTicks.Canvas.FillRect((FTick mod 12) * 20, 0, (FTick mod 12) * 20 + 20, FTicks.Height);
end;

procedure THostForm.Tick(Sender: TObject);
begin
  Inc(FTick);
  FTicks.Invalidate;
end;

begin
  Application.Scaled := False;
  Application.Initialize;
  try
    Application.CreateForm(THostForm, HostForm);
  except
    on E: Exception do
    begin
      WriteLn(StdErr, 'glyphhost: ', E.Message);
      Halt(2);
    end;
  end;
  Application.Run;
  if gdi_live_objects() <> 0 then
  begin
    WriteLn(StdErr, 'glyphhost: bitmap handles left alive: ', gdi_live_objects());
    Halt(1);
  end;
end.

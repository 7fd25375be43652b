{ TBitmap <-> PICTAVO bitmap handle, and one call of the editor on a TBitmap.

  Colours: LCL's TColor is $00BBGGRR, the handles' pixels are $00RRGGBB.
  Transparency: a glyph's transparent colour is the colour of its bottom-left
  pixel, on both sides. Pixels that a bitmap masks out (or whose alpha is
  below one half) are handed over in that colour, and a bitmap made from a
  handle is transparent with that colour, as a speed button's glyph is. }
unit PictavoLcl;

{$mode objfpc}{$H+}

interface

uses
  SysUtils, CTypes, Graphics, GraphType, IntfGraphics, FPImage, PictavoApi;

{ A new handle with the bitmap's pixels, owned by the caller; 0 for an empty
  bitmap. Raises EPictavoLibrary when the libraries are missing. }
function BitmapToHandle(Bitmap: TBitmap): Word;
{ Replaces Bitmap's picture with the handle's pixels; the handle stays the
  caller's. False (and Bitmap unchanged) for no such bitmap. }
function HandleToBitmap(Handle: Word; Bitmap: TBitmap): Boolean;
{ Opens the editor on a copy of Glyph. True when the editor was left with a
  new glyph, which is then in Glyph; False leaves Glyph as it was. }
function EditGlyph(Glyph: TBitmap): Boolean;
{ The same, and how the call ended: poRefused when the editor did not open. }
function EditGlyph(Glyph: TBitmap; out Outcome: TPictavoOutcome): Boolean;

implementation

function SwapRedBlue(Colour: LongWord): LongWord; inline;
begin
  Result := ((Colour and $FF) shl 16) or (Colour and $FF00) or ((Colour shr 16) and $FF);
end;

function BitmapToHandle(Bitmap: TBitmap): Word;
var
  Image: TLazIntfImage;
  Pixels: array of TPixel;
  X, Y, W, H: Integer;
  Transparent: TPixel;
  Masked: Boolean;
begin
  LoadPictavo;
  Result := 0;
  if (Bitmap = nil) or Bitmap.Empty or (Bitmap.Width <= 0) or (Bitmap.Height <= 0) then
    Exit;
  W := Bitmap.Width;
  H := Bitmap.Height;
  SetLength(Pixels, W * H);
  Image := Bitmap.CreateIntfImage;
  try
    Masked := Image.HasMask;
    Transparent := SwapRedBlue(LongWord(ColorToRGB(Image.TColors[0, H - 1])));
    for Y := 0 to H - 1 do
      for X := 0 to W - 1 do
        if (Masked and Image.Masked[X, Y]) or (Image.Colors[X, Y].Alpha < $8000) then
          Pixels[Y * W + X] := Transparent
        else
          Pixels[Y * W + X] := SwapRedBlue(LongWord(ColorToRGB(Image.TColors[X, Y])));
  finally
    Image.Free;
  end;
  Result := gdi_create_bitmap(W, H, @Pixels[0]);
end;

function HandleToBitmap(Handle: Word; Bitmap: TBitmap): Boolean;
var
  W, H, X, Y: cint;
  Pixels: array of TPixel;
  Image: TLazIntfImage;
  Picture: TBitmap;
begin
  LoadPictavo;
  Result := False;
  W := 0;
  H := 0;
  if (Bitmap = nil) or (gdi_get_bitmap_size(Handle, @W, @H) = 0) then
    Exit;
  SetLength(Pixels, W * H);
  if gdi_get_bitmap_bits(Handle, @Pixels[0], Length(Pixels)) = 0 then
    Exit;
  Picture := TBitmap.Create;
  try
    Picture.PixelFormat := pf24bit;
    Picture.SetSize(W, H);
    Image := Picture.CreateIntfImage;
    try
      for Y := 0 to H - 1 do
        for X := 0 to W - 1 do
          Image.TColors[X, Y] := TColor(SwapRedBlue(Pixels[Y * W + X]));
      Picture.LoadFromIntfImage(Image);
    finally
      Image.Free;
    end;
    Picture.TransparentColor := TColor(SwapRedBlue(Pixels[(H - 1) * W]));
    Picture.Transparent := True;
    Bitmap.Assign(Picture);
  finally
    Picture.Free;
  end;
  Result := True;
end;

function EditGlyph(Glyph: TBitmap): Boolean;
var
  Outcome: TPictavoOutcome;
begin
  Result := EditGlyph(Glyph, Outcome);
end;

function EditGlyph(Glyph: TBitmap; out Outcome: TPictavoOutcome): Boolean;
var
  Passed, Returned: Word;
begin
  Result := False;
  Passed := BitmapToHandle(Glyph);
  Outcome := PictavoEdit(Passed, Returned);
  case Outcome of
    poNewGlyph:
      try
        Result := HandleToBitmap(Returned, Glyph);
      finally
        gdi_delete_object(Returned);
      end;
    poRefused: gdi_delete_object(Passed);
    poCancelled: ;
  end;
end;

end.

// Orvento Sarayı Büyük Salon: a domed rotunda seen from one point.
// Rendered with the spherical camera straight into a square
// equirectangular picture (see make_panorama.sh).
//
// Units are metres, y is up. The camera stands 1.7 m above the centre
// of the floor. make_panorama.sh copies nadir.png and the fonts next to
// this file, because POV-Ray only reads from the working directory.

#version 3.7;

#ifndef (Quick) #declare Quick = 0; #end

global_settings {
  charset utf8
  assumed_gamma 1.0
  max_trace_level 6
  #if (!Quick)
  radiosity {
    pretrace_start 0.08
    pretrace_end 0.01
    count 60
    nearest_count 5
    error_bound 1.2
    recursion_limit 1
    low_error_factor 0.5
    gray_threshold 0.0
    brightness 0.75
    adc_bailout 0.01
  }
  #end
}

#declare Eye = <0, 1.7, 0>;

camera {
  spherical
  angle 360, 180
  location Eye
  // face the middle of a door bay, so the picture's centre and its
  // left/right join both fall in an arch rather than on a column
  look_at Eye + <sin(radians(180 / 16)), 0, cos(radians(180 / 16))>
}

// ---------------------------------------------------------------- palette

#declare C_Gold   = rgb <1.00, 0.72, 0.32>;
#declare C_Cream  = rgb <0.93, 0.86, 0.72>;
#declare C_Rose   = rgb <0.62, 0.30, 0.24>;
#declare C_Wine   = rgb <0.40, 0.08, 0.08>;
#declare C_Blue   = rgb <0.06, 0.14, 0.34>;
#declare C_Green  = rgb <0.10, 0.30, 0.24>;
#declare C_Plast  = rgb <0.90, 0.78, 0.60>;

#declare F_Base = finish { ambient 0 diffuse 0.75 }
// lime plaster: faint mottling so large walls do not look like plastic
#declare T_Plaster = texture {
  pigment {
    granite turbulence 0.3
    color_map { [0 C_Plast * 1.04] [0.5 C_Plast] [1 C_Plast * 0.9] }
    scale 0.9
  }
  normal { granite 0.06 scale 0.2 }
  finish { F_Base }
}
#declare F_Polish = finish { ambient 0 diffuse 0.7 specular 0.35 roughness 0.01
                             reflection { 0.04, 0.10 } }
#declare T_Gold = texture {
  pigment { C_Gold }
  finish { ambient 0 diffuse 0.55 specular 0.6 roughness 0.02 metallic
           brilliance 2 reflection { 0.10 metallic } }
}

// veined marble: turbulent bands between two tones
// (a pigment body, so it fits inside pigment maps too)
#macro Marble(A, B, S)
    marble turbulence 1.4 octaves 5 lambda 2.2
    color_map { [0.00 A] [0.70 A] [0.85 (A + B) / 2] [1.00 B] }
    scale S
#end

// ---------------------------------------------------------------- sizes

#declare N_Col  = 16;           // columns round the ring
#declare R_Col  = 6.5;          // column ring radius
#declare R_Wall = 10.5;         // outer wall radius
#declare H_Cap  = 5.4;          // top of capitals, where the arches spring
#declare H_Arc  = 8.0;          // top of the arcade
#declare H_Drum = 10.2;         // top of the drum, where the dome starts
#declare R_Dome = R_Col - 0.45;          // inner radius of dome and drum
#declare Step   = 360 / N_Col;

// ---------------------------------------------------------------- floor

// veined marble for floor slabs: fine veins on a calm ground
#macro Slab(A, B, S)
    marble turbulence 1.8 octaves 6 lambda 2.4 omega 0.55
    color_map { [0.00 A] [0.80 A] [0.88 (A * 3 + B) / 4] [0.93 (A + B) / 2] [1.00 A * 0.95] }
    scale S rotate <20, 35, 0>
#end

#declare F_R = function(x, z) { sqrt(x * x + z * z) }
// 0 on the centre line of each of N rays, 1 midway between rays
#declare F_Ray = function(x, z, N, Off) {
  abs(mod(atan2(x, z) * N / (2 * pi) + Off + 100.5, 1) - 0.5) * 2
}
// which side of its ray a point lies on, to shade a rose in two halves
#declare F_Side = function(x, z, N, Off) {
  mod(atan2(x, z) * N / (2 * pi) + Off + 100.5, 1) - 0.5
}

// compass rose: eight long rays over eight short ones on dark green.
// value 0.1/0.2 long ray halves, 0.4/0.5 short ray halves, 0.8 ground,
// 0.95 the thin gilt edge round every ray
#declare Edge = 0.035;
#declare F_Rose = function(x, z) {
  select(F_Ray(x, z, 8, 0) - 0.7 * (1 - F_R(x, z) / 2.6),
         select(F_Ray(x, z, 8, 0) - 0.7 * (1 - F_R(x, z) / 2.6) + Edge,
                select(F_Side(x, z, 8, 0), 0.1, 0.2), 0.95),
         select(F_Ray(x, z, 8, 0.5) - 0.55 * (1 - F_R(x, z) / 1.9),
                select(F_Ray(x, z, 8, 0.5) - 0.55 * (1 - F_R(x, z) / 1.9) + Edge,
                       select(F_Side(x, z, 8, 0.5), 0.4, 0.5), 0.95),
                0.8))
}
#declare P_Rose = pigment {
  function { F_Rose(x, z) }
  pigment_map {
    [0.15 Slab(C_Cream, C_Gold, 0.4)]
    [0.15 Slab(C_Gold * 0.75, C_Cream, 0.4)]
    [0.45 Slab(C_Rose, C_Cream, 0.4)]
    [0.45 Slab(C_Wine, C_Rose, 0.4)]
    [0.65 Slab(C_Wine, C_Rose, 0.4)]
    [0.65 Slab(C_Green * 0.75, C_Green * 1.3, 0.6)]
    [0.90 Slab(C_Green * 0.75, C_Green * 1.3, 0.6)]
    [0.90 Slab(C_Gold, C_Cream, 0.3)]
  }
}

// polar tiles: thirty-two sectors by 0.45 m rings, alternating tones
#declare F_Polar = function(x, z) {
  mod(floor(atan2(x, z) * 16 / pi + 100) + floor(F_R(x, z) / 0.45), 2)
}
#declare P_Polar = pigment {
  function { F_Polar(x, z) }
  pigment_map { [0.5 Slab(C_Cream, C_Rose, 0.6)] [0.5 Slab(C_Rose, C_Wine, 0.6)] }
}

#declare P_Band_Gold  = pigment { Slab(C_Gold * 0.9, C_Cream, 0.3) }
#declare P_Band_Green = pigment { Slab(C_Green, C_Cream, 0.4) }
#declare P_Band_Wine  = pigment { Slab(C_Wine, C_Rose, 0.4) }
#declare P_Wedges = pigment {
  function { F_Ray(x, z, 32, 0) }
  pigment_map { [0.5 Slab(C_Cream, C_Gold, 0.5)] [0.5 Slab(C_Wine, C_Rose, 0.5)] }
}
#declare P_Outer = pigment {
  checker pigment { Slab(C_Cream, C_Rose, 0.8) }, pigment { Slab(C_Rose, C_Wine, 0.8) }
  scale 1.1 rotate y * 45
}

// rings outwards from the centre; radii in metres, /20 to fit the map's 0..1
#declare P_Floor = pigment {
  function { F_R(x, z) / 20 }
  pigment_map {
    [0.00 / 20 P_Rose]       [2.70 / 20 P_Rose]
    [2.70 / 20 P_Band_Gold]  [2.82 / 20 P_Band_Gold]
    [2.82 / 20 P_Band_Wine]  [2.98 / 20 P_Band_Wine]
    [2.98 / 20 P_Wedges]     [3.70 / 20 P_Wedges]
    [3.70 / 20 P_Band_Green] [3.90 / 20 P_Band_Green]
    [3.90 / 20 P_Polar]      [5.70 / 20 P_Polar]
    [5.70 / 20 P_Band_Gold]  [5.80 / 20 P_Band_Gold]
    [5.80 / 20 P_Band_Wine]  [7.20 / 20 P_Band_Wine]
    [7.20 / 20 P_Band_Gold]  [7.30 / 20 P_Band_Gold]
    [7.30 / 20 P_Outer]      [20.0 / 20 P_Outer]
  }
}

plane {
  y, 0
  texture { pigment { P_Floor } finish { F_Polish } }
}

// white disc with the place's name right under the camera
#declare R_Nadir = 0.40;
disc {
  <0, 0.002, 0>, y, R_Nadir
  texture {
    pigment { image_map { png "nadir.png" interpolate 2 once }
              translate -0.5 * (x + y) scale 2 * R_Nadir rotate x * 90 }
    finish { ambient 0 emission 1 diffuse 0 }   // white stays white
  }
}

// ---------------------------------------------------------------- columns

#declare Column = union {
  // plinth and moulded base
  box { <-0.42, 0, -0.42>, <0.42, 0.35, 0.42> texture { pigment { Marble(C_Green, C_Cream, 0.3) } finish { F_Polish } } }
  torus { 0.32, 0.07 translate y * 0.42 texture { T_Gold } }
  cylinder { y * 0.35, y * 0.50, 0.34 texture { pigment { Marble(C_Cream, C_Rose, 0.3) } finish { F_Polish } } }
  // fluted shaft
  cylinder {
    y * 0.50, y * (H_Cap - 0.55), 0.31
    texture {
      pigment { Marble(C_Rose, C_Cream, 0.35) }
      normal { radial 0.6 frequency 20 sine_wave }
      finish { F_Polish }
    }
  }
  torus { 0.29, 0.04 translate y * (H_Cap - 0.55) texture { T_Gold } }
  // capital: a flaring bell under a square abacus
  cone { y * (H_Cap - 0.55), 0.29, y * (H_Cap - 0.15), 0.44
         texture { T_Gold normal { radial 0.8 frequency 12 scallop_wave } } }
  box { <-0.48, H_Cap - 0.15, -0.48>, <0.48, H_Cap, 0.48>
        texture { pigment { Marble(C_Cream, C_Rose, 0.3) } finish { F_Polish } } }
}

#declare I = 0;
#while (I < N_Col)
  object { Column translate z * R_Col rotate y * (I * Step) }
  #declare I = I + 1;
#end

// ---------------------------------------------------------------- arcade

#declare Half_Span = R_Col * sin(radians(Step / 2));
#declare R_Arch = Half_Span - 0.42;        // clear opening between capitals

#declare Arcade = difference {
  cylinder { y * H_Cap, y * H_Arc, R_Col + 0.45 }
  cylinder { y * (H_Cap - 1), y * (H_Arc + 1), R_Col - 0.45 }
  #declare I = 0;
  #while (I < N_Col)
    cylinder { <0, H_Cap, R_Col - 1>, <0, H_Cap, R_Col + 1>, R_Arch
               rotate y * ((I + 0.5) * Step) }
    #declare I = I + 1;
  #end
  texture { T_Plaster }
}
object { Arcade }

// gilded archivolts round each opening and bands of the frieze
#declare I = 0;
#while (I < N_Col)
  intersection {
    torus { R_Arch + 0.05, 0.06 rotate x * 90 }
    plane { -y, 0 }
    translate <0, H_Cap, R_Col - 0.47>
    rotate y * ((I + 0.5) * Step)
    texture { T_Gold }
  }
  // painted spandrel roundel between arches
  disc { <0, 0, 0>, -z, 0.32
         texture { pigment { onion color_map { [0 C_Gold] [0.25 C_Gold] [0.25 C_Blue] [0.75 C_Blue]
                                                [0.75 C_Gold] [0.88 C_Gold] [0.88 C_Wine] [1 C_Wine] }
                             scale 0.32 }
                   finish { F_Base } }
         translate <0, H_Cap + R_Arch + 0.45, R_Col - 0.455>
         rotate y * (I * Step) }
  #declare I = I + 1;
#end

// frieze: a dark band carrying the hall's name in gold letters
#declare H_Frieze = H_Arc - 0.55;
difference {
  cylinder { y * (H_Frieze - 0.05), y * (H_Arc - 0.05), R_Col - 0.455 }
  cylinder { y * (H_Frieze - 1), y * (H_Arc + 1), R_Col - 0.46 }
  texture { pigment { C_Wine } finish { F_Base } }
}
torus { R_Col - 0.46, 0.05 translate y * (H_Frieze - 0.07) texture { T_Gold } }
torus { R_Col - 0.48, 0.08 translate y * H_Arc texture { T_Gold } }

// inscription runs clockwise round the frieze so it reads left to right
#declare Words = "ORVENTO SARAYI • BÜYÜK SALON • İSTANBUL • ";
#declare Font = "DejaVuSerif-Bold.ttf";
#declare Letter_H = 0.36;
#declare R_Text = R_Col - 0.47;
#declare Len = strlen(Words);
// advance of one letter at unit height; a space has no box, so fixed
#macro Glyph_W(Ch)
  #local G = text { ttf Font Ch 0.02, 0 };
  #if (strcmp(Ch, " ") = 0) #local Wd = 0.45;
  #else #local Wd = max_extent(G).x - min_extent(G).x + 0.16;
  #end
  Wd
#end
#macro Glyph_X0(Ch)
  #local G = text { ttf Font Ch 0.02, 0 };
  #local X0 = min_extent(G).x;
  X0
#end
// total advance of one pass, to repeat the words a whole number of times
#declare Adv = 0;
#declare I = 1;
#while (I <= Len)
  #declare Adv = Adv + Glyph_W(substr(Words, I, 1));
  #declare I = I + 1;
#end
#declare Passes = floor(2 * pi * R_Text / (Adv * Letter_H));
#declare Track = 2 * pi * R_Text / (Passes * Adv * Letter_H);   // spreads letters to close the ring
#declare Pos = 0;
#declare P = 0;
#while (P < Passes)
  #declare I = 1;
  #while (I <= Len)
    #declare Ch = substr(Words, I, 1);
    #declare W = Glyph_W(Ch) * Letter_H * Track;
    #if (strcmp(Ch, " ") != 0)
      text {
        ttf Font Ch 0.02, 0
        scale Letter_H
        translate <-Glyph_X0(Ch) * Letter_H, 0, 0>
        translate <-W / 2 + 0.08 * Letter_H * Track, H_Frieze + 0.1, R_Text - 0.03>
        rotate y * degrees((Pos + W / 2) / R_Text)
        texture { T_Gold }
      }
    #end
    #declare Pos = Pos + W;
    #declare I = I + 1;
  #end
  #declare P = P + 1;
#end

// ---------------------------------------------------------------- drum and dome

// the drum carries round windows that glow with late sun
#declare N_Win = 16;
difference {
  cylinder { y * H_Arc, y * H_Drum, R_Dome + 0.5 }
  cylinder { y * (H_Arc - 1), y * (H_Drum + 1), R_Dome }
  #declare I = 0;
  #while (I < N_Win)
    cylinder { <0, (H_Arc + H_Drum) / 2, R_Dome - 1>, <0, (H_Arc + H_Drum) / 2, R_Dome + 1>, 0.55
               rotate y * ((I + 0.5) * 360 / N_Win) }
    #declare I = I + 1;
  #end
  texture { T_Plaster }
}
#declare I = 0;
#while (I < N_Win)
  torus { 0.58, 0.05 rotate x * 90 translate <0, (H_Arc + H_Drum) / 2, R_Dome - 0.02>
          rotate y * ((I + 0.5) * 360 / N_Win) texture { T_Gold } }
  #declare I = I + 1;
#end
// ledge between arcade and drum: the drum is set back on it
difference {
  cylinder { y * (H_Arc - 0.04), y * (H_Arc + 0.04), R_Dome + 0.6 }
  cylinder { y * (H_Arc - 1), y * (H_Arc + 1), R_Col - 0.45 }
  texture { T_Gold }
}
torus { R_Dome - 0.03, 0.07 translate y * H_Drum texture { T_Gold } }

// coffered dome, done as a pattern on a half sphere (cheaper than real
// geometry). Rows follow the Mercator latitude so every coffer stays
// square while they shrink towards the oculus.
#declare N_Cof = 24;                       // coffers round
#declare Cof_Rows = 7;
#declare Cof_Unit = 2 * pi / N_Cof;        // coffer size in Mercator units
#declare Lat_Top = degrees(2 * atan(exp(Cof_Rows * Cof_Unit))) - 90;
#declare F_Lat = function(x, y, z) { atan2(y, sqrt(x * x + z * z)) }
#declare F_Merc = function(x, y, z) { ln(tan(pi / 4 + F_Lat(x, y, z) / 2)) }
// position inside a coffer, -1..1 across, 0 in the middle
#declare F_U = function(x, y, z) { (mod(atan2(x, z) / Cof_Unit + 100, 1) - 0.5) * 2 }
#declare F_V = function(x, y, z) { (mod(F_Merc(x, y, z) / Cof_Unit, 1) - 0.5) * 2 }
#declare F_Cof = function(x, y, z) { max(abs(F_U(x, y, z)), abs(F_V(x, y, z))) }
#declare F_Dot = function(x, y, z) { min(1, sqrt(F_U(x, y, z) * F_U(x, y, z) + F_V(x, y, z) * F_V(x, y, z))) }

#declare P_Coffer_In = pigment {
  function { F_Dot(x, y, z) }
  color_map {
    [0.00 C_Gold * 1.1] [0.16 C_Gold] [0.20 C_Wine] [0.24 C_Wine]
    [0.26 C_Blue * 1.5] [1.00 C_Blue * 0.9]
  }
}
// the sloping walls of each coffer: the one nearer the oculus faces the
// viewer and catches the light, the lower one is in shade
#declare P_Coffer_Wall = pigment {
  function { select(abs(F_V(x, y, z)) - abs(F_U(x, y, z)), 0.5,
                    select(F_V(x, y, z), 0.1, 0.9)) }
  color_map { [0.1 C_Plast * 0.55] [0.5 C_Plast * 0.78] [0.9 C_Plast * 1.0] }
}
#declare P_Coffers = pigment {
  function { F_Cof(x, y, z) }
  pigment_map {
    [0.60 P_Coffer_In]
    [0.60 rgb C_Gold * 0.9] [0.66 rgb C_Gold * 0.9]
    [0.66 P_Coffer_Wall] [0.80 P_Coffer_Wall]
    [0.80 rgb C_Plast * 1.05] [0.97 rgb C_Plast * 1.05]
    [0.97 rgb C_Gold * 0.8] [1.00 rgb C_Gold * 0.8]
  }
}
// gold rays on blue round the oculus
#declare P_Sunburst = pigment {
  function { abs(mod(atan2(x, z) * 48 / (2 * pi) + 100, 1) - 0.5) * 2 }
  color_map { [0.0 C_Gold] [0.35 C_Gold] [0.45 C_Blue * 1.2] [1.0 C_Blue] }
}
#declare Dome = difference {
  sphere { 0, R_Dome + 0.4 }
  sphere { 0, R_Dome }
  plane { y, 0 }
  cylinder { 0, y * 10, 1.1 }       // oculus
  texture {
    pigment {
      function { F_Lat(x, y, z) / (pi / 2) }
      pigment_map {
        [0.0 P_Coffers] [Lat_Top / 90 P_Coffers]
        [Lat_Top / 90 rgb C_Gold] [Lat_Top / 90 + 0.012 rgb C_Gold]
        [Lat_Top / 90 + 0.012 P_Sunburst] [1.0 P_Sunburst]
      }
    }
    normal {
      function { select(F_Lat(x, y, z) - radians(Lat_Top), F_Cof(x, y, z), 0) } 1.5
      slope_map { [0 <0, 0>] [0.66 <0, 0>] [0.67 <0, 1>] [0.80 <1, 1>] [0.81 <1, 0>] [1 <1, 0>] }
    }
    finish { F_Base }
  }
  translate y * H_Drum
}
object { Dome }
// gilded rings at the oculus and the top of the coffers
torus { 1.13, 0.08 rotate x * 0 translate y * (H_Drum + sqrt(R_Dome * R_Dome - 1.13 * 1.13)) texture { T_Gold } }
// warm evening sky outside, seen through the windows and the oculus
sky_sphere {
  pigment {
    gradient y
    color_map { [0.00 rgb <1.25, 0.72, 0.38>] [0.15 rgb <1.2, 0.95, 0.7>] [0.6 rgb <1.0, 1.0, 0.95>] [1 rgb <0.55, 0.75, 1.05>] }
  }
}

// ---------------------------------------------------------------- ambulatory

// flat ceiling between arcade and outer wall, deep blue with gold stars
difference {
  cylinder { y * H_Arc, y * (H_Arc + 0.3), R_Wall + 0.2 }
  cylinder { y * (H_Arc - 1), y * (H_Arc + 1), R_Col + 0.45 }
  texture {
    pigment {
      crackle form <1, 0, 0> metric 2
      color_map { [0 C_Gold] [0.03 C_Gold] [0.05 C_Blue] [1 C_Blue * 0.8] }
      scale 0.35
    }
    finish { F_Base }
  }
}

// outer wall: warm plaster over a marble dado. Sixteen bays between
// pilasters; every fourth holds a tall door, the rest windows.
#declare N_Bay = 16;
#declare Win_W = 0.9;
#declare Win_Bot = 1.6;
#declare Win_Top = 5.2;
#declare Door_W = 1.7;
#declare Door_Top = 3.4;
#macro Is_Door(I) (mod(I, 4) = 0) #end
#macro Bay_Angle(I) ((I + 0.5) * 360 / N_Bay) #end

// round-headed opening through the wall: width, sill, springing height
#macro Opening(W, Bot, Top)
  union {
    box { <-W / 2, Bot, R_Wall - 1>, <W / 2, Top, R_Wall + 1> }
    cylinder { <0, Top, R_Wall - 1>, <0, Top, R_Wall + 1>, W / 2 }
  }
#end
#macro Frame(W, Bot, Top)
  union {
    intersection {
      torus { W / 2 + 0.04, 0.05 rotate x * 90 }
      plane { -y, 0 }
      translate <0, Top, R_Wall - 0.02>
    }
    cylinder { <-W / 2 - 0.04, Bot, R_Wall - 0.02>, <-W / 2 - 0.04, Top, R_Wall - 0.02>, 0.05 }
    cylinder { < W / 2 + 0.04, Bot, R_Wall - 0.02>, < W / 2 + 0.04, Top, R_Wall - 0.02>, 0.05 }
  }
#end

difference {
  cylinder { y * -0.1, y * (H_Arc + 0.1), R_Wall + 0.4 }
  cylinder { y * -1, y * (H_Arc + 1), R_Wall }
  #declare I = 0;
  #while (I < N_Bay)
    #if (Is_Door(I))
      object { Opening(Door_W, -0.5, Door_Top) rotate y * Bay_Angle(I) }
    #else
      object { Opening(Win_W, Win_Bot, Win_Top) rotate y * Bay_Angle(I) }
    #end
    #declare I = I + 1;
  #end
  texture {
    pigment {
      gradient y
      color_map { [0 C_Wine] [0.12 C_Wine] [0.12 C_Gold] [0.13 C_Gold] [0.13 C_Plast] [1 C_Plast] }
      scale H_Arc + 0.2
    }
    finish { F_Base }
  }
}

// door leaves: dark walnut in raised panels with gilt studs
#declare F_Panel = function(x, y) {
  max(abs(mod(x / (Door_W / 4) + 100, 1) - 0.5), abs(mod(y / 0.8 + 100, 1) - 0.5)) * 2
}
#declare Door = intersection {
  object { Opening(Door_W, 0, Door_Top) }
  box { <-2, -1, R_Wall + 0.12>, <2, 6, R_Wall + 0.2> }
  texture {
    pigment {
      function { F_Panel(x, y) }
      color_map { [0 rgb <0.30, 0.14, 0.06>] [0.7 rgb <0.24, 0.10, 0.04>] [0.72 C_Gold * 0.8]
                  [0.78 C_Gold * 0.8] [0.80 rgb <0.16, 0.07, 0.03>] [1 rgb <0.16, 0.07, 0.03>] }
    }
    normal { function { F_Panel(x, y) } 0.8 slope_map { [0 <0, 0>] [0.7 <0, 0>] [0.8 <1, 1>] [1 <1, 0>] } }
    finish { ambient 0 diffuse 0.7 specular 0.3 roughness 0.02 }
  }
}
// above each door a painted lunette: a gilt sun on blue
#declare Lunette = intersection {
  cylinder { <0, Door_Top + 1.6, R_Wall - 0.01>, <0, Door_Top + 1.6, R_Wall>, 1.2 }
  plane { -y, -(Door_Top + 1.6) }
  texture {
    pigment {
      function { abs(mod(atan2(x, y - (Door_Top + 1.6)) * 12 / pi + 100, 1) - 0.5) * 2
                 + 4 * max(0, 0.3 - sqrt(x * x + (y - Door_Top - 1.6) * (y - Door_Top - 1.6))) }
      color_map { [0 C_Gold] [0.3 C_Gold] [0.4 C_Blue * 1.3] [1 C_Blue] [1 C_Gold] }
    }
    finish { F_Base }
  }
}

#declare I = 0;
#while (I < N_Bay)
  #if (Is_Door(I))
    union {
      object { Door }
      object { Frame(Door_W, 0, Door_Top) texture { T_Gold } }
      object { Lunette }
      intersection {
        torus { 1.24, 0.05 rotate x * 90 }
        plane { -y, 0 }
        translate <0, Door_Top + 1.6, R_Wall - 0.02>
        texture { T_Gold }
      }
      rotate y * Bay_Angle(I)
    }
  #else
    union {
      object { Frame(Win_W, Win_Bot, Win_Top) }
      box { <-Win_W / 2 - 0.1, Win_Bot - 0.1, R_Wall - 0.15>, <Win_W / 2 + 0.1, Win_Bot, R_Wall + 0.1> }
      // thin glazing bars
      box { <-0.015, Win_Bot, R_Wall + 0.02>, <0.015, Win_Top + Win_W / 2, R_Wall + 0.05> }
      box { <-Win_W / 2, (Win_Bot + Win_Top) / 2 - 0.015, R_Wall + 0.02>,
            <Win_W / 2, (Win_Bot + Win_Top) / 2 + 0.015, R_Wall + 0.05> }
      rotate y * Bay_Angle(I)
      texture { T_Gold }
    }
    // a bronze urn on a pedestal in front of every other window
    #if (mod(I, 4) = 2)
      union {
        box { <-0.3, 0, -0.3>, <0.3, 0.9, 0.3> texture { pigment { Marble(C_Green, C_Cream, 0.3) } finish { F_Polish } } }
        box { <-0.36, 0.9, -0.36>, <0.36, 0.98, 0.36> texture { pigment { Marble(C_Cream, C_Rose, 0.3) } finish { F_Polish } } }
        union {
          cone { <0, 0.98, 0>, 0.16, <0, 1.12, 0>, 0.08 }
          sphere { <0, 1.45, 0>, 0.34 scale <1, 1, 1> }
          cone { <0, 1.6, 0>, 0.22, <0, 1.95, 0>, 0.14 }
          torus { 0.18, 0.04 translate y * 1.95 }
          texture { T_Gold pigment { C_Gold * 0.7 } }
        }
        translate z * (R_Wall - 0.9)
        rotate y * Bay_Angle(I)
      }
    #end
  #end
  box { <-0.22, 0, R_Wall - 0.18>, <0.22, H_Arc, R_Wall + 0.1>
        rotate y * (I * 360 / N_Bay)
        texture { pigment { Marble(C_Cream, C_Rose, 0.4) } finish { F_Polish } } }
  #declare I = I + 1;
#end

// ---------------------------------------------------------------- lights

// lanterns on the inner face of every other column
#declare Lamp = union {
  sphere { 0, 0.13 texture { pigment { rgb <1, 0.78, 0.45> } finish { ambient 0 emission 1.25 diffuse 0 } } }
  cone { <0, -0.13, 0>, 0.05, <0, -0.3, 0>, 0.12 texture { T_Gold } }
  cylinder { <0, 0.0, 0>, <0, 0.0, 0.3>, 0.03 texture { T_Gold } }
  no_shadow
}
#declare I = 0;
#while (I < N_Col)
  object { Lamp translate <0, 3.3, R_Col - 0.58> rotate y * (I * Step) }
  #if (mod(I, 2) = 0)
    light_source {
      <0, 3.3, R_Col - 0.75>, rgb <1.0, 0.72, 0.42> * 0.25
      fade_distance 2.5 fade_power 2
      rotate y * (I * Step)
    }
  #end
  #declare I = I + 1;
#end

// a gilt corona of lamps hung on four rods from the dome
#declare R_Corona = 2.4;
#declare H_Corona = 7.0;
union {
  torus { R_Corona, 0.06 texture { T_Gold } }
  torus { R_Corona - 0.2, 0.03 translate -y * 0.18 texture { T_Gold } }
  #declare I = 0;
  #while (I < 24)
    union {
      cylinder { <0, -0.18, R_Corona - 0.2>, <0, 0.0, R_Corona>, 0.02 texture { T_Gold } }
      cone { <0, 0.0, R_Corona>, 0.06, <0, 0.10, R_Corona>, 0.04 texture { T_Gold } }
      sphere { <0, 0.20, R_Corona>, 0.08 scale <1, 1.5, 1>
               translate <0, -0.1, 0>
               texture { pigment { rgb <1, 0.8, 0.5> } finish { ambient 0 emission 1.3 diffuse 0 } } }
      rotate y * (I * 15 + 7.5)
    }
    #declare I = I + 1;
  #end
  #declare I = 0;
  #while (I < 4)
    cylinder { <0, 0, R_Corona>, <0, H_Drum + sqrt(R_Dome * R_Dome - R_Corona * R_Corona) - H_Corona + 0.1, R_Corona>, 0.025
               rotate y * (I * 90 + 45) texture { T_Gold } }
    #declare I = I + 1;
  #end
  no_shadow
  translate y * H_Corona
}
light_source {
  <0, H_Corona - 0.3, 0>, rgb <1.0, 0.72, 0.42> * 0.8
  fade_distance 4 fade_power 2
}

// warm daylight falling through the oculus
light_source {
  <0, H_Drum + R_Dome + 1.0, 0>, rgb <1.0, 0.88, 0.7> * 1.0
  area_light x * 1.6, z * 1.6, 3, 3 adaptive 0 circular orient jitter
  fade_distance 8 fade_power 2
}
// soft fill so the shadowed ambulatory is not black
light_source { <0, 6.5, 0>, rgb <1.0, 0.75, 0.5> * 0.12 shadowless }

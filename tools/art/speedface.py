import zlib, struct, math
W,H=324,66
px=bytearray(W*H*4)
def put(x,y,c):
    i=(y*W+x)*4; px[i:i+4]=bytes(c)
def disc(ox,cx,cy,r,arrows):
    for y in range(H):
        for x in range(108):
            d=math.hypot(x+0.5-cx,y+0.5-cy)
            if d>r: continue
            if d>r-3: c=(24,92,40,255)
            else:
                t=(y+0.5-(cy-r))/(2*r)
                c=(int(238-70*t),int(190-80*t),int(70-30*t),255)
            put(ox+x,y,c)
for s,arrows in enumerate((1,2,3)):
    ox=s*108
    disc(ox,35,34,30,0)
    # the pause sign
    for y in range(20,49):
        for x in list(range(25,32))+list(range(39,46)):
            put(ox+x,y,(70,44,18,255))
    disc(ox,84,35,18,arrows)
    # arrow heads pointing right
    w=7; start=84-(arrows*w)//2
    for a in range(arrows):
        bx=start+a*w
        for y in range(27,44):
            half=8-abs(y-35)
            for x in range(bx,bx+max(0,half)):
                put(ox+x,y,(70,44,18,255))
raw=b''.join(b'\0'+bytes(px[y*W*4:(y+1)*W*4]) for y in range(H))
def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
png=b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',W,H,8,6,0,0,0))+chunk(b'IDAT',zlib.compress(raw,9))+chunk(b'IEND',b'')
lines=[]
for i in range(0,len(png),20):
    lines.append('    '+', '.join('0x%02x'%b for b in png[i:i+20])+',')
out='''// The speed control's face: three faces of 108 x 66 side by side for the speeds 1, 2 and 5, each a large
// gold button with the pause sign and a small one with one, two or three arrow heads, on dark green rims.
// A 324 x 66 RGBA PNG, made by tools/art/speedface.py.

#include "gamescreen/UiHudSpeedFace.h"

namespace kx1 {

const unsigned char speedFacePng[] = {
%s
};
const size_t speedFacePngSize = sizeof speedFacePng;

} // namespace kx1
''' % '\n'.join(lines)
open("src/gamescreen/UiHudSpeedFace.cpp", "w").write(out)
print(len(png))

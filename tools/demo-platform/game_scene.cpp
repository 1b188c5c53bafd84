/*
 * Supplies a self-contained HTML block whose inline script animates two canvases, and the route
 * that receives their frame counts. Each drawing loop calls its own counter once a frame; after at
 * least 1000 ms the counter requests a picture whose query carries the rate, then starts again
 * from zero. For example, 61 frames in 1016 ms are sent as fps=60.0. The 2D loop is started before
 * WebGL is tried, so a browser without WebGL still draws and reports the first scene and sends
 * fps=-1 once for the other.
 */
#include "game_scene.h"

#include <httplib.h>

namespace {

// Sprites bounce over a tiled field on the canvas; a field of spinning coloured quads turns in
// WebGL. Each scene counts its own animation frames and reports once a second.
const char kScene[] = R"HTML(<div id="play" style="width:980px;margin:0 auto;display:flex;gap:20px">
<canvas id="canvas" width="480" height="300" style="background:#0b0805;border:1px solid #6b522a"></canvas>
<canvas id="webgl" width="480" height="300" style="background:#000;border:1px solid #6b522a"></canvas>
</div>
<script>
(function(){
function report(scene){
  var frames=0,since=performance.now();
  return function(now){
    frames++;
    if(now-since>=1000){
      new Image().src='/zem/wd/fps?scene='+scene+'&fps='+(frames*1000/(now-since)).toFixed(1);
      frames=0;since=now;
    }
  };
}
var c=document.getElementById('canvas'),g=c.getContext('2d'),tick2d=report('canvas'),sprites=[];
for(var i=0;i<600;i++)sprites.push({x:Math.random()*480,y:Math.random()*300,vx:Math.random()*4-2,vy:Math.random()*4-2,h:i%360});
function draw2d(now){
  for(var ty=0;ty<300;ty+=20)for(var tx=0;tx<480;tx+=20){g.fillStyle=((tx+ty)/20+Math.floor(now/500))%2?'#1c140c':'#241a10';g.fillRect(tx,ty,20,20);}
  for(var k=0;k<sprites.length;k++){var s=sprites[k];s.x+=s.vx;s.y+=s.vy;
    if(s.x<0||s.x>480)s.vx=-s.vx;if(s.y<0||s.y>300)s.vy=-s.vy;
    g.fillStyle='hsl('+((s.h+now/20)%360)+',80%,55%)';g.beginPath();g.arc(s.x,s.y,6,0,6.283);g.fill();}
  tick2d(now);requestAnimationFrame(draw2d);
}
requestAnimationFrame(draw2d);
var w=document.getElementById('webgl'),gl=w.getContext('webgl');
if(!gl){new Image().src='/zem/wd/fps?scene=webgl&fps=-1';return;}
function shader(type,src){var s=gl.createShader(type);gl.shaderSource(s,src);gl.compileShader(s);return s;}
var p=gl.createProgram();
gl.attachShader(p,shader(gl.VERTEX_SHADER,'attribute vec2 a;attribute vec3 col;uniform float t;varying vec3 v;'+
 'void main(){vec2 cell=floor(a);vec2 q=a-cell-0.5;float c=cos(t+cell.x*0.1),s=sin(t+cell.y*0.1);'+
 'vec2 r=vec2(c*q.x-s*q.y,s*q.x+c*q.y)/32.0;gl_Position=vec4((cell+0.5)/32.0-1.0+r,0.0,1.0);v=col;}'));
gl.attachShader(p,shader(gl.FRAGMENT_SHADER,'precision mediump float;varying vec3 v;void main(){gl_FragColor=vec4(v,1.0);}'));
gl.linkProgram(p);gl.useProgram(p);
var verts=[],corners=[[0.1,0.1],[0.9,0.1],[0.9,0.9],[0.1,0.1],[0.9,0.9],[0.1,0.9]];
for(var y=0;y<64;y++)for(var x=0;x<64;x++)for(var n=0;n<6;n++)verts.push(x+corners[n][0],y+corners[n][1],x/64,y/64,0.6);
var buf=gl.createBuffer();gl.bindBuffer(gl.ARRAY_BUFFER,buf);gl.bufferData(gl.ARRAY_BUFFER,new Float32Array(verts),gl.STATIC_DRAW);
var la=gl.getAttribLocation(p,'a'),lc=gl.getAttribLocation(p,'col'),lt=gl.getUniformLocation(p,'t');
gl.enableVertexAttribArray(la);gl.vertexAttribPointer(la,2,gl.FLOAT,false,20,0);
gl.enableVertexAttribArray(lc);gl.vertexAttribPointer(lc,3,gl.FLOAT,false,20,8);
var tickgl=report('webgl');
function drawgl(now){gl.viewport(0,0,480,300);gl.clearColor(0.02,0.02,0.05,1);gl.clear(gl.COLOR_BUFFER_BIT);
  gl.uniform1f(lt,now/400);gl.drawArrays(gl.TRIANGLES,0,verts.length/5);tickgl(now);requestAnimationFrame(drawgl);}
requestAnimationFrame(drawgl);
})();
</script>)HTML";

// 1x1 transparent GIF.
const unsigned char kEmptyGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                                   0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

}  // namespace

// Copies the constant markup into a new string, the same on each call. The reports go to a path
// without a host, so they reach whichever server and port delivered the page; that server needs
// the route from AddGameSceneRoutes.
std::string GameSceneHtml() { return kScene; }

// The handler ignores the query and keeps no state: the scene and rate matter just as part of the
// logged request target. A changed path here has to be changed in the script's two report
// addresses as well.
void AddGameSceneRoutes(httplib::Server& server) {
    server.Get("/zem/wd/fps", [](const httplib::Request&, httplib::Response& res) {
        // Two reports with the same rate have the same address, so a cached picture could answer
        // the second one and the platform would miss it.
        res.set_header("Cache-Control", "no-store");
        // The length is passed because the picture contains zero bytes; built from the pointer
        // alone, the string would end before the eighth of its 43 bytes.
        res.set_content(std::string(reinterpret_cast<const char*>(kEmptyGif), sizeof kEmptyGif),
                        "image/gif");
    });
}

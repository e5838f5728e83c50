<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>DPeqDrawView</name>
    <message>
        <source>%1(Gain:%2dB Q:%3 Freq:%4Hz)</source>
        <translation>%1(Gain:%2dB Q:%3 Freq:%4Hz)</translation>
    </message>
    <message>
        <source>L(Freq:%1Hz)</source>
        <translation>L(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>H(Freq:%1Hz)</source>
        <translation>H(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>EQ BYPASS</translation>
    </message>
</context>
<context>
    <name>DeqView</name>
    <message>
        <source>模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>Filter types</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>Maximum Effect</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
</context>
<context>
    <name>EqualizerView</name>
    <message>
        <source>HP</source>
        <translation>HP</translation>
    </message>
    <message>
        <source>LP</source>
        <translation>LP</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>相位曲线</source>
        <translation>Phase</translation>
    </message>
</context>
<context>
    <name>KTToolBtn</name>
    <message>
        <source>Button Text</source>
        <translation>Button Text</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Updata</source>
        <translation>Updata</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>Device Connected</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>口</source>
        <translation>口</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>INPUT A</source>
        <translation>INPUT A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>INPUT B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>INPUT C</translation>
    </message>
    <message>
        <source>INPUTD</source>
        <translation>INPUTD</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>DEQ</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>OUTPUT 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>OUTPUT 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>OUTPUT 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>OUTPUT 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>OUTPUT 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>OUTPUT 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>OUTPUT 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>OUTPUT 8</translation>
    </message>
    <message>
        <source>FIR</source>
        <translation>FIR</translation>
    </message>
    <message>
        <source>Orvel Files(*.ov)</source>
        <translation>Orvel Files(*.ov)</translation>
    </message>
</context>
<context>
    <name>PeqView</name>
    <message>
        <source>Freq</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source> Q  </source>
        <translation> Q  </translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>INPUT A</source>
        <translation>INPUT A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>INPUT B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>INPUT C</translation>
    </message>
    <message>
        <source>INPUT D</source>
        <translation>INPUT D</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>OUTPUT 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>OUTPUT 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>OUTPUT 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>OUTPUT 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>OUTPUT 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>OUTPUT 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>OUTPUT 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>OUTPUT 8</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>Device Connected</translation>
    </message>
    <message>
        <source>Device DisConnected</source>
        <translation>Device DisConnected</translation>
    </message>
    <message>
        <source>Setting Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Groups Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>DEQ</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Signal Generator</source>
        <translation>Signal Generator</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Comp &amp; Gate</source>
        <translation>Comp &amp; Gate</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>Store to device</source>
        <translation>Store to device</translation>
    </message>
    <message>
        <source>Recall to device</source>
        <translation>Recall to device</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>通道复制成功！</source>
        <translation>Channel copied successfully!</translation>
    </message>
    <message>
        <source>数据更新完成！</source>
        <translation>Data update complete!</translation>
    </message>
    <message>
        <source>是否关闭软件！</source>
        <translation>Whether to close the software!</translation>
    </message>
    <message>
        <source>Device Disconnect</source>
        <translation>Device Disconnect</translation>
    </message>
    <message>
        <source>Device Connect</source>
        <translation>Device Connect</translation>
    </message>
    <message>
        <source>Connecting, please wait.</source>
        <translation>Connecting, please wait.</translation>
    </message>
    <message>
        <source>正在连接，请稍等。</source>
        <translation>Connecting, please wait.</translation>
    </message>
    <message>
        <source>网络异常，请检查相应的接口 !</source>
        <translation>The network is abnormal, please check the corresponding interface!</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>Open Data</translation>
    </message>
    <message>
        <source>数据出错！</source>
        <translation>Data error!</translation>
    </message>
    <message>
        <source>这不是有效的工程文件，未做任何更改！</source>
        <translation>This is not a valid project file; nothing was changed!</translation>
    </message>
    <message>
        <source>数据打开完成！</source>
        <translation>Data opened successfully!</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save Data</translation>
    </message>
    <message>
        <source>数据保存完成！</source>
        <translation>Data saving is complete!</translation>
    </message>
    <message>
        <source>Cut Above</source>
        <translation>Cut Above</translation>
    </message>
    <message>
        <source>Cut Below</source>
        <translation>Cut Below</translation>
    </message>
    <message>
        <source>Boost Above</source>
        <translation>Boost Above</translation>
    </message>
    <message>
        <source>Boost Below</source>
        <translation>Boost Below</translation>
    </message>
    <message>
        <source>启动模式</source>
        <translation>Start Mode</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>Max Effect</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>Filter types</translation>
    </message>
    <message>
        <source>阀值</source>
        <translation>Thresh</translation>
    </message>
    <message>
        <source>OUTPUT Garphics EQ</source>
        <translation>OUTPUT Garphics EQ</translation>
    </message>
    <message>
        <source>INPUT Garphics EQ</source>
        <translation>INPUT Garphics EQ</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>EQ BYPASS</translation>
    </message>
    <message>
        <source>EQ RESET</source>
        <translation>EQ RESET</translation>
    </message>
    <message>
        <source>Select Freq：</source>
        <translation>Select Freq：</translation>
    </message>
    <message>
        <source>Gain：</source>
        <translation>Gain：</translation>
    </message>
    <message>
        <source>Groups：</source>
        <translation>Groups：</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
</TS>
